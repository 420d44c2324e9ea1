// The names of the temporary files being written right now, so that a program asked to end
// (Ctrl-C, SIGTERM, a closed terminal) removes them before it goes. Most temporary files have
// no name until they take the target's place; only file systems without unnamed files, and
// the moment between naming one and renaming it, need this.
#pragma once

namespace qinghe {

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the registered files and then
// end the program as the signal would have. A signal that is ignored (nohup) stays ignored.
// Programs call it once at start-up.
void RemoveTemporaryFilesOnSignal();

// Registers the name of a temporary file; returns a slot for UnregisterTemporaryFile, or -1
// when every slot is taken (the file is then only not removed on a signal). Thread-safe.
int RegisterTemporaryFile(const char* path);
// Forgets the slot's file (it was renamed or removed); -1 does nothing.
void UnregisterTemporaryFile(int slot);

}  // namespace qinghe
