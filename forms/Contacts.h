// The maker's addresses and numbers, shown in the main window and the contact dialog.
// Placeholders on reserved .example names until the maker's real ones are known.
#pragma once

namespace qinghe::contacts {

// UTF-8 texts; QString takes them as they are.
// The page on garbled text after a split, on the host of the home page (kHomePageUrl in
// "qinghe/Version.h").
inline constexpr char kHelpPageUrl[] = "https://www.qinghe.example/htmls/004.html";
inline constexpr char kShopUrl[] = "http://shop.qinghe.example/";

inline constexpr char kQq[] = "12345678";         // the maker's own QQ
inline constexpr char kServiceQq[] = "87654321";  // customer service
inline constexpr char kQqGroup[] = "123456789";
inline constexpr char kEmail[] = "service@qinghe.example";
inline constexpr char kWangwang[] = "青禾工作室";

}  // namespace qinghe::contacts
