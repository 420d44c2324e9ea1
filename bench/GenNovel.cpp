// qinghe-gen-novel SIZE_MB OUT [SEED]: writes a deterministic GBK novel of about SIZE_MB
// mebibytes for the benchmarks. A title block, then chapters of 3-10 KB, each opened by a
// heading such as "第12章 归来" on its own line; paragraphs begin with two ideographic
// spaces; every line ends in CR LF. The text is drawn from a table of common characters.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"

namespace {

// Frequent characters of modern Chinese prose, all in GB2312.
constexpr std::string_view kCommon =
    "的一是不了人我在有他这中大来上个国到说们为子和你地出道也时年得就那要下以生会自着去之过家学"
    "对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面"
    "公同三已老从动两长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全工己话儿者向情部"
    "正名定女问力机给等几很业最间新什打便位因重被走电四第门相次东政海口使教西再平真听世气信北少关"
    "并内加化由却代军产入先山五太水万市眼体别处总才场师书比住员九笑性通目华报立马命张活难神数件安"
    "表原车白应路期叫死常提感金何更反合放做系计或司利受光王果亲界及今京务制解各任至清物台象记边共"
    "风战干接它许八特觉望直服毛林题建南度统色字请交爱让认算论百吃义科怎元社术结六功指思非流每青管"
    "夫连远资队跟带花快条院变联言权往展该领传近留红治决周保达办运武半候七必城父强步完革深区即求品"
    "士转量空甚众技轻程告江语英基派满式李息写呢识极令黄德收脸钱党倒未持取设始版双历越史商千片容研"
    "像找友孩站广改议形委早房音火际则首单据导影失拿网香似斯专石若兵弟谁校读志飞观争究包组造落视济"
    "喜离虽坏兴急云夜春朝雨雪剑刀侠客江湖掌门师兄弟姑娘公子少年";

// Punctuation that ends a clause or a sentence.
constexpr std::string_view kClauseEnd[] = {"，", "，", "，", "、", "；"};
constexpr std::string_view kSentenceEnd[] = {"。", "。", "。", "！", "？", "……"};

class Random {  // splitmix64: the same seed gives the same novel on every machine
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
  size_t Between(size_t low, size_t high) { return low + Below(high - low + 1); }

 private:
  std::uint64_t state_;
};

class Writer {
 public:
  explicit Writer(Random& random) : random_(random) {
    const std::string gbk = qinghe::cp936::FromUtf8(kCommon);
    for (size_t i = 0; i + 1 < gbk.size(); i += 2) characters_.push_back(gbk.substr(i, 2));
    for (auto text : kClauseEnd) clauseEnds_.push_back(qinghe::cp936::FromUtf8(text));
    for (auto text : kSentenceEnd) sentenceEnds_.push_back(qinghe::cp936::FromUtf8(text));
    indent_ = qinghe::cp936::FromUtf8("　　");
  }

  void Words(std::string& out, size_t count) {
    for (size_t i = 0; i < count; ++i) out += characters_[random_.Below(characters_.size())];
  }

  void Paragraph(std::string& out) {
    out += indent_;
    for (size_t sentences = random_.Between(1, 5); sentences > 0; --sentences) {
      for (size_t clauses = random_.Between(1, 4); clauses > 1; --clauses) {
        Words(out, random_.Between(3, 14));
        out += clauseEnds_[random_.Below(clauseEnds_.size())];
      }
      Words(out, random_.Between(3, 14));
      out += sentenceEnds_[random_.Below(sentenceEnds_.size())];
    }
    out += "\r\n";
  }

  void Chapter(std::string& out, int number) {
    out += qinghe::cp936::FromUtf8("第" + std::to_string(number) + "章 ");
    Words(out, random_.Between(2, 8));
    out += "\r\n";
    const size_t end = out.size() + random_.Between(3 * 1024, 10 * 1024);
    while (out.size() < end) Paragraph(out);
  }

 private:
  Random& random_;
  std::vector<std::string> characters_;
  std::vector<std::string> clauseEnds_;
  std::vector<std::string> sentenceEnds_;
  std::string indent_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fputs("usage: qinghe-gen-novel SIZE_MB OUT [SEED]\n", stderr);
    return 2;
  }
  const long long megabytes = std::atoll(argv[1]);
  if (megabytes <= 0) {
    std::fputs("qinghe-gen-novel: SIZE_MB must be a positive whole number\n", stderr);
    return 2;
  }
  const std::uint64_t target = static_cast<std::uint64_t>(megabytes) << 20;
  Random random(argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 936);
  Writer writer(random);

  std::FILE* file = std::fopen(argv[2], "wb");
  if (!file) {
    std::perror(argv[2]);
    return 1;
  }
  std::string block;
  writer.Words(block, 4);
  block += "\r\n";
  writer.Paragraph(block);
  std::uint64_t written = 0;
  for (int number = 1; written < target; ++number) {
    writer.Chapter(block, number);
    if (block.size() >= (1 << 20) || written + block.size() >= target) {
      if (std::fwrite(block.data(), 1, block.size(), file) != block.size()) break;
      written += block.size();
      block.clear();
    }
  }
  if (std::fclose(file) != 0 || written < target) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
