// Checks the shipped data set in assets/ against the rules the game relies on.
//
// None of these faults shows at run time except as lost saves, missing heroes,
// empty draws or cut texts, so every rule is checked here once. Each row of
// kInvariants is one rule: it must hold for the shipped files, and it must
// reject a copy of them with one small fault put in (so the check itself is
// known to bite).

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// ZENDRA_SOURCE_DIR comes from the build as a string literal and joins with the next literal at
// compile time, so the files are read from the source tree whatever the working directory is.
const std::string kAssetDir = ZENDRA_SOURCE_DIR "/assets";

// These names serve both as paths below the asset directory and as keys of Files, so checks and
// fixtures have to use the same constants.
const char* const kText = "zendratext.xml";
const char* const kData = "zendradata.xml";
const char* const kHero = "zendrahero.xml";
const char* const kItem = "zendraitem.xml";
const char* const kSkill = "zendraskill.xml";
const char* const kLevel = "zendralv.xml";
const char* const kQuest = "zendraquest.xml";
const char* const kWorld = "zendraworld.xml";
const char* const kRank = "zendrarank.xml";
const char* const kNames = "component/data.txt";

// The XML files only. The list of opponent names is plain text, so it is loaded and checked apart
// from these.
const std::vector<std::string> kXmlFiles = {kText, kData,  kHero,  kItem, kSkill,
                                            kLevel, kQuest, kWorld, kRank};

// Text ids count from 0, so ids 0 to 172 need 173 rows.
constexpr int kTextCount = 173;   // highest text id used is 172
// Heroes 1 to 9; the ids above are the class heroes, which must use another set of armatures.
constexpr int kOrdinaryHeroes = 9;

// Relative path -> file bytes. Plain values, so a broken copy is cheap to make.
using Files = std::map<std::string, std::string>;
using Problems = std::vector<std::string>;

// Binary mode keeps each CR LF as it is, which the check of the names file depends on. A file that
// cannot be opened yields an empty string, and checkParse reports that.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Reads the disk once, at the first call. All tests share this one set, so it is handed out as
// const and a fixture has to work on its own copy.
const Files& shipped() {
  static const Files files = [] {
    Files f;
    for (const auto& name : kXmlFiles) f[name] = readBytes(kAssetDir + "/" + name);
    f[kNames] = readBytes(kAssetDir + "/" + kNames);
    return f;
  }();
  return files;
}

// Streams all arguments one after the other, so a message can mix numbers and texts without
// conversions.
template <typename... Args>
std::string str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

// The level file has a root element of its own name; a lookup under the wrong root would give no
// rows at all.
const char* rootOf(const std::string& file) { return file == kLevel ? "atlv" : "at"; }

// One parsed file: the rows "a" of its first root, in document order, as the game walks them.
struct Table {
  // The rows are handles into this document and die with it. Behind a pointer the document stays
  // at its address when the Table is returned or moved, so the handles remain valid.
  std::unique_ptr<pugi::xml_document> doc = std::make_unique<pugi::xml_document>();
  bool parsed = false;
  std::vector<pugi::xml_node> rows;

  int size() const { return static_cast<int>(rows.size()); }
  // Catalogue lookup as the game does it: id N at position N - 1 (N for worlds).
  pugi::xml_node at(int position) const {
    // A position out of range gives a null node. Its attributes read as 0 or as an empty text, so
    // callers may read first and need not test the range.
    return position >= 0 && position < size() ? rows[position] : pugi::xml_node();
  }
};

Table table(const Files& files, const std::string& file) {
  Table t;
  auto it = files.find(file);
  // An absent or empty file gives a table without rows, over which the row loops of the checks
  // pass in silence. checkParse and checkRowCounts are the ones that report it.
  if (it == files.end() || it->second.empty()) return t;
  // load_buffer takes its own copy of the bytes, so the table does not depend on the Files it came
  // from.
  t.parsed = t.doc->load_buffer(it->second.data(), it->second.size()).status == pugi::status_ok;
  for (pugi::xml_node a : t.doc->child(rootOf(file)).children("a")) t.rows.push_back(a);
  return t;
}

// Gives 0 for an absent attribute as well as for one that is not a number. Presence and type
// therefore have their own rules, and the range checks just see a 0.
int intOf(pugi::xml_node row, const char* attr) { return row.attribute(attr).as_int(); }

// Counts bytes and not letters, as the limits are sizes of char buffers: the Vietnamese letter "ộ"
// alone takes three.
std::size_t bytesOf(pugi::xml_node row, const char* attr) {
  return std::strlen(row.attribute(attr).as_string());
}

// The lead byte tells how many continuation bytes follow, and each of those must have the form
// 10xxxxxx. The letter "ộ" is E1 BB 99: E1 asks for two more, both fit, and the index moves on by
// three. A continuation byte in lead position falls through to the last branch and fails.
bool validUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    if (c >= 0xC2 && c <= 0xDF) extra = 1;
    else if (c >= 0xE0 && c <= 0xEF) extra = 2;
    else if (c >= 0xF0 && c <= 0xF4) extra = 3;
    else if (c >= 0x80) return false;
    // Catches a sequence cut off by the end of the text before the loop below reads past it. A
    // text that is the single byte C3 has i + extra = 1 and size 1, so it is refused.
    if (i + extra >= s.size() && extra > 0) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// The opponent names as the loader yields them: lines split at LF, the last
// byte (the CR) cut from each, the last line dropped.
struct NameFile {
  // Starts as true and is cleared by the first line that breaks the form.
  bool crlf = true;
  std::vector<std::string> names;
};

NameFile nameFile(const Files& files) {
  NameFile nf;
  const std::string& text = files.at(kNames);
  // Without a final LF the last line is unfinished, and an empty file counts as badly formed too.
  if (text.empty() || text.back() != '\n') nf.crlf = false;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) lf = text.size();
    std::string line = text.substr(start, lf - start);
    if (line.empty() || line.back() != '\r') nf.crlf = false;
    // Cuts the last byte whatever it is, like the loader. In a file with bare LF a name "Ben"
    // would come out as "Be", hence the separate crlf flag.
    if (!line.empty()) line.pop_back();
    lines.push_back(line);
    start = lf + 1;
  }
  // A text that ends in LF leaves no empty line behind, so the line dropped here is a real one:
  // "Anna", "Ben" and "Cara", each with CR LF, yield only "Anna" and "Ben". The file therefore
  // needs one line more than the names it is to supply.
  if (!lines.empty()) lines.pop_back();
  nf.names = std::move(lines);
  return nf;
}

// ---- attribute lists ---------------------------------------------------------

enum class Kind { Int, Uint, Bool, Text };
using Attrs = std::vector<std::pair<std::string, Kind>>;

// Both ends are included: the stem "upc" from 1 to 3 gives upc1, upc2 and upc3.
Attrs seq(const std::string& stem, int from, int to, Kind kind = Kind::Int) {
  Attrs out;
  for (int k = from; k <= to; ++k) out.emplace_back(stem + std::to_string(k), kind);
  return out;
}

Attrs cat(std::initializer_list<Attrs> parts) {
  Attrs out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Int is only the default; the second argument gives the whole list another kind, as the Text and
// Bool entries below do.
Attrs ints(std::initializer_list<const char*> names, Kind kind = Kind::Int) {
  Attrs out;
  for (const char* n : names) out.emplace_back(n, kind);
  return out;
}

// Every attribute the game reads from a file, and for the templates that are
// updated in place, every attribute it writes back (a missing one is lost silently).
const std::map<std::string, Attrs>& requiredAttrs() {
  // Both the presence check and the type check walk this map, so an attribute that the game starts
  // to read or write back is not covered until it is entered here.
  static const std::map<std::string, Attrs> m = {
      {kText, ints({"name", "nameen"}, Kind::Text)},
      {kData, cat({ints({"id", "hoa", "map", "__x", "__y", "lc"}), ints({"name"}, Kind::Text),
                   ints({"lv", "exp", "lvplay", "money", "gold", "win", "lost"}), seq("upc", 1, 8),
                   seq("it", 1, 6), seq("km", 1, 4), seq("skc", 1, 4), ints({"vip"}), seq("vip", 1, 4),
                   ints({"countnapvl"}), ints({"isgiftnap"}, Kind::Bool),
                   ints({"timesummond1", "timesummond2", "timephoban", "timerank"}, Kind::Uint)})},
      {kHero, cat({ints({"id", "lc", "type", "star", "price", "priceom", "priceog"}),
                   ints({"name", "nameen", "aname"}, Kind::Text)})},
      {kItem, cat({ints({"id", "lc", "bonus", "type", "star", "priceom", "priceog", "price"}),
                   seq("upc", 1, 8), ints({"name", "nameen"}, Kind::Text)})},
      {kSkill, cat({ints({"id", "type", "typedes", "money", "gold"}), seq("upc", 1, 4),
                    ints({"mana", "timer"}), ints({"name", "nameen", "des", "desen"}, Kind::Text)})},
      {kLevel, cat({ints({"id", "lvr", "mid", "midg", "xgift", "ygift"}), ints({"timegift"}, Kind::Uint),
                    seq("it", 1, 5), ints({"name", "nameen"}, Kind::Text)})},
      {kQuest, cat({ints({"id"}), ints({"isok", "isget"}, Kind::Bool), seq("it", 1, 3), seq("itc", 1, 3),
                    ints({"gold"}), ints({"name", "nameen"}, Kind::Text)})},
      {kWorld, cat({ints({"id", "lvr", "type", "__x", "__y"}), ints({"timetype"}, Kind::Uint),
                    ints({"name", "nameen"}, Kind::Text)})},
      {kRank, cat({ints({"id", "type", "lv", "exp", "win", "lost", "vip", "lc"}), seq("ho", 1, 5),
                   seq("host", 1, 5), seq("it", 1, 6), seq("itad", 1, 6), ints({"timeup"}, Kind::Uint),
                   ints({"hoathan"}), ints({"name"}, Kind::Text)})},
  };
  return m;
}

// Stricter than the parser's own conversions, which turn a malformed number into some value
// without a word.
bool wellTyped(const char* v, Kind kind) {
  switch (kind) {
    case Kind::Text: return true;
    // Just these two spellings pass. A "no" or a "1" is refused.
    case Kind::Bool: return std::strcmp(v, "true") == 0 || std::strcmp(v, "false") == 0;
    case Kind::Int:
    case Kind::Uint: {
      const char* p = v;
      // Only Int may carry a sign. A lone "-" and an empty value both end at the next line,
      // because no digit is left.
      if (kind == Kind::Int && *p == '-') ++p;
      if (*p == '\0') return false;
      long long value = 0;
      for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
        // Tested after each digit, so the value stays below about 43 thousand million and cannot
        // overflow however long the text is.
        if (value > 4294967295LL) return false;
      }
      // The negative side reaches one further: -2147483648 is a valid Int and 2147483648 is not,
      // though it is a valid Uint.
      return kind == Kind::Uint || (v[0] == '-' ? value <= 2147483648LL : value <= 2147483647LL);
    }
  }
  return false;
}

// ---- fixtures ----------------------------------------------------------------

// Parses `file`, lets `fn` change its root, and stores the document back.
void edit(Files& files, const std::string& file, const std::function<void(pugi::xml_node)>& fn) {
  pugi::xml_document doc;
  doc.load_buffer(files[file].data(), files[file].size());
  fn(doc.child(rootOf(file)));
  std::ostringstream out;
  doc.save(out);
  // Replaces the whole text of the file, so the check parses the changed document from bytes just
  // as it does the shipped one.
  files[file] = out.str();
}

// Counts "a" elements from 0, so the index is a position and not an id. Beyond the last row it
// returns a null node.
pugi::xml_node nthRow(pugi::xml_node root, int index) {
  int k = 0;
  for (pugi::xml_node a : root.children("a"))
    if (k++ == index) return a;
  return {};
}

// Row is a position: for items 40 means id 41, but for worlds 1 means id 1, as their ids start at
// 0. On a row or attribute that does not exist the call changes nothing.
void setAttr(Files& files, const std::string& file, int row, const char* attr, const char* value) {
  edit(files, file, [&](pugi::xml_node root) { nthRow(root, row).attribute(attr).set_value(value); });
}

// ---- the rules ---------------------------------------------------------------

struct Invariant {
  // Also becomes the last part of the test name, so it has to be unique and made of letters and
  // digits.
  const char* id;
  // Appends one message for each fault it finds; an empty list means that the rule holds.
  std::function<void(const Files&, Problems&)> check;
  std::function<void(Files&)> breakIt;  // puts one fault the check must find
};

// GoogleTest finds this by its name and prints the id for the parameter, instead of a dump of the
// object's bytes.
void PrintTo(const Invariant& inv, std::ostream* os) { *os << inv.id; }

// The first loop covers every file including the plain list of names; the second covers only those
// that must parse as XML and have the expected root.
void checkParse(const Files& files, Problems& p) {
  for (const auto& [name, bytes] : files) {
    if (bytes.empty()) p.push_back(name + ": missing or empty");
    else if (!validUtf8(bytes)) p.push_back(name + ": not valid UTF-8");
  }
  for (const auto& name : kXmlFiles) {
    Table t = table(files, name);
    if (!t.parsed) p.push_back(name + ": does not parse");
    else if (!t.doc->child(rootOf(name))) p.push_back(name + ": no root <" + rootOf(name) + ">");
  }
}

void checkIdOrder(const Files& files, Problems& p) {
  // The texts are left out because their id is simply their position. Worlds begin at 0, so there
  // a row's position equals its id, while elsewhere it is one less.
  const std::vector<std::pair<std::string, int>> firstIds = {
      {kData, 1}, {kHero, 1}, {kItem, 1}, {kSkill, 1}, {kLevel, 1}, {kQuest, 1}, {kWorld, 0}, {kRank, 1}};
  for (const auto& [file, first] : firstIds) {
    Table t = table(files, file);
    for (int i = 0; i < t.size(); ++i)
      if (intOf(t.rows[i], "id") != first + i) {
        p.push_back(str(file, ": row ", i, " has id ", intOf(t.rows[i], "id"), ", expected ", first + i));
        // One row lost or added shifts every id after it, so only the first mismatch of a file is
        // reported.
        break;
      }
  }
}

void checkRowCounts(const Files& files, Problems& p) {
  // Equal bounds pin a file to an exact number of rows; 1 << 20 stands for no real upper limit.
  struct Count { const char* file; int min, max; };
  const Count counts[] = {
      {kText, kTextCount, 1 << 20}, {kData, 3, 3},    {kHero, 12, 12},  {kItem, 111, 1 << 20},
      {kSkill, 36, 36},             {kLevel, 5, 1 << 20}, {kQuest, 10, 10}, {kWorld, 2, 1 << 20},
      {kRank, 1, 1 << 20},
  };
  for (const auto& c : counts) {
    const int n = table(files, c.file).size();
    if (n < c.min || n > c.max) p.push_back(str(c.file, ": ", n, " rows, expected ", c.min, "..", c.max));
  }
}

// An attribute with an empty value counts as present here; empty texts are left to other rules.
void checkAttrsPresent(const Files& files, Problems& p) {
  for (const auto& [file, attrs] : requiredAttrs()) {
    Table t = table(files, file);
    for (int i = 0; i < t.size(); ++i)
      for (const auto& attr : attrs)
        if (!t.rows[i].attribute(attr.first.c_str())) p.push_back(str(file, ": row ", i, " lacks ", attr.first));
  }
}

void checkAttrTypes(const Files& files, Problems& p) {
  for (const auto& [file, attrs] : requiredAttrs()) {
    Table t = table(files, file);
    for (int i = 0; i < t.size(); ++i)
      for (const auto& [name, kind] : attrs) {
        pugi::xml_attribute a = t.rows[i].attribute(name.c_str());
        // An absent attribute is skipped, since checkAttrsPresent reports it and one fault should
        // not give two messages.
        if (a && !wellTyped(a.value(), kind))
          p.push_back(str(file, ": row ", i, " ", name, "=\"", a.value(), "\" is not of its type"));
      }
  }
}

void checkTextsBothLanguages(const Files& files, Problems& p) {
  // Rows are counted from 0 here, and that count is the text id.
  Table t = table(files, kText);
  if (t.size() < kTextCount) p.push_back(str("text table has ", t.size(), " rows"));
  for (int id = 0; id < t.size(); ++id)
    for (const char* lang : {"name", "nameen"})
      if (bytesOf(t.rows[id], lang) == 0) p.push_back(str("text ", id, " has no ", lang));
}

// Texts are formatted with "%s" into fixed buffers; these are the tight ones.
void checkTextBuffers(const Files& files, Problems& p) {
  Table text = table(files, kText);
  Table items = table(files, kItem);
  Table worlds = table(files, kWorld);
  const NameFile names = nameFile(files);
  // The limits leave room for what the format adds. For text 5, 24 bytes plus ": ", a number of up
  // to 8 characters and the closing zero make 2 + 8 + 1 more, which is exactly 35.
  const std::vector<std::pair<std::vector<int>, std::size_t>> limits = {
      {{5}, 24},                                          // "%s: %d" in the 35-byte target panel
      {{6, 7, 8, 22, 62, 63, 64, 65, 92, 93}, 30},        // "%s: %d" captions
      {{129}, 100},                                       // "(!)%s Vietnam Mobile" in 150 bytes
  };
  for (const char* lang : {"name", "nameen"}) {
    // An id beyond the table reads as length 0 and passes; too few rows are reported by the rule
    // for the texts.
    auto len = [&](int id) { return bytesOf(text.at(id), lang); };
    for (const auto& [ids, max] : limits)
      for (int id : ids)
        if (len(id) > max) p.push_back(str("text ", id, " (", lang, ") is ", len(id), " bytes, limit ", max));
    for (int id = 0; id < text.size(); ++id)
      if (std::strchr(text.rows[id].attribute(lang).as_string(), '%'))
        p.push_back(str("text ", id, " (", lang, ") holds a '%'"));
    // "%s %d %s" with text 141, 1 and gem 41's name in a 50-byte buffer.
    if (len(141) + bytesOf(items.at(40), lang) > 45) p.push_back(str("text 141 + item 41 too long (", lang, ")"));
    // The 100-byte battle tip buffer: "%s %s" with an item, world or opponent name.
    for (const auto& row : items.rows)
      if (len(156) + 1 + bytesOf(row, lang) > 99) p.push_back(str("text 156 + item ", intOf(row, "id"), " too long"));
    // The 1 is the space between the two parts, and 99 leaves a byte for the closing zero: a text
    // of 20 bytes leaves 78 for the name.
    for (const auto& row : worlds.rows)
      if (len(158) + 1 + bytesOf(row, lang) > 99) p.push_back(str("text 158 + world ", intOf(row, "id"), " too long"));
    // The opponent names exist in one form only, so each is measured against the texts of both
    // languages.
    for (const auto& n : names.names)
      for (int id : {163, 164})
        if (len(id) + 1 + n.size() > 99) p.push_back(str("text ", id, " + name '", n, "' too long"));
  }
}

// Values copied into fixed record fields are cut; keep them inside.
void checkFieldCapacities(const Files& files, Problems& p) {
  // max counts bytes without the closing zero, because it is compared with a strlen.
  struct Cap { const char* file; std::vector<const char*> attrs; std::size_t max; };
  const Cap caps[] = {
      {kData, {"name"}, 29},
      {kHero, {"name", "nameen"}, 44},
      {kHero, {"aname"}, 69},
      {kItem, {"name", "nameen"}, 40},  // also fits "%s %s" tips and the 70/75-byte popup buffers
      {kSkill, {"name", "nameen"}, 49},
      {kSkill, {"des", "desen"}, 149},
      {kLevel, {"name", "nameen"}, 39},
      {kQuest, {"name", "nameen"}, 49},
      {kWorld, {"name", "nameen"}, 29},
      {kRank, {"name"}, 49},
  };
  for (const auto& c : caps) {
    Table t = table(files, c.file);
    for (const auto& row : t.rows)
      for (const char* attr : c.attrs)
        if (bytesOf(row, attr) > c.max)
          p.push_back(str(c.file, ": id ", intOf(row, "id"), " ", attr, " is ", bytesOf(row, attr),
                          " bytes, limit ", c.max));
  }
  // A second pass for names that are empty instead of too long. The save slots and the ranking are
  // left out, as they carry no English name.
  for (const char* file : {kHero, kItem, kSkill, kLevel, kQuest, kWorld})
    for (const auto& row : table(files, file).rows)
      for (const char* attr : {"name", "nameen"})
        if (bytesOf(row, attr) == 0) p.push_back(str(file, ": id ", intOf(row, "id"), " has no ", attr));
}

void checkItemTypeRanges(const Files& files, Problems& p) {
  // The ranges join without a gap from 1 to 111, so every id that the row count demands has a
  // rule. Items added after 111 are free of this one.
  struct Range { int from, to, minType, maxType; };
  const Range ranges[] = {
      {1, 40, 1, 6},      // equipment: kill rolls, starting bag, top-up gift 4 and 19
      {41, 50, 7, 7},     // gems: forge power 20 * (id - 40), gift egg 41
      {51, 60, 8, 8},     // VIP cards: level = id - 50
      {61, 72, 9, 9},     // souls: hero id + 60
      {73, 100, 1, 11},   // free, but shown by a shop tab
      {101, 109, 10, 10}, // battle consumables, effects by id; 109 doubles experience
      {110, 111, 11, 11}, // rice and water
  };
  Table items = table(files, kItem);
  for (const auto& r : ranges)
    for (int id = r.from; id <= r.to; ++id) {
      // Ids run from 1 and positions from 0. An absent row would read as type 0, so it is tested
      // first and reported as absent, not as wrongly typed.
      pugi::xml_node row = items.at(id - 1);
      const int type = intOf(row, "type");
      if (!row) p.push_back(str("item ", id, " missing"));
      else if (type < r.minType || type > r.maxType)
        p.push_back(str("item ", id, " has type ", type, ", expected ", r.minType, "..", r.maxType));
    }
}

void checkItemStarsAndBonus(const Files& files, Problems& p) {
  Table items = table(files, kItem);
  Table heroes = table(files, kHero);
  // Collects the pairs of type and star that occur, so that the pools can be tested after the
  // loop.
  std::set<std::pair<int, int>> typeStars;
  for (const auto& row : items.rows) {
    const int id = intOf(row, "id"), type = intOf(row, "type"), star = intOf(row, "star");
    const int bonus = intOf(row, "bonus");
    if (star < 1 || star > 6) p.push_back(str("item ", id, " has star ", star));
    if (bonus < 0 || bonus > 3) p.push_back(str("item ", id, " has bonus ", bonus));
    // Only the equipment types 1 to 6 may have a bonus; the fixture gives one to item 41, a gem,
    // to set this off.
    if (bonus != 0 && (type < 1 || type > 6)) p.push_back(str("item ", id, " of type ", type, " has a bonus"));
    typeStars.insert({type, star});
  }
  // Ranking rolls draw items of a slot type by minimum star; an empty pool gives item 0.
  for (int type = 1; type <= 6; ++type)
    for (int star = 1; star <= 5; ++star)
      if (!typeStars.count({type, star})) p.push_back(str("no item of type ", type, " and star ", star));
  // The soul of hero h is item h + 60, found at position h + 59: hero 3 belongs to item 63 at
  // position 62.
  for (int h = 1; h <= heroes.size(); ++h)
    if (intOf(items.at(h + 59), "star") != intOf(heroes.at(h - 1), "star"))
      p.push_back(str("soul item ", h + 60, " has another star than hero ", h));
}

void checkHeroes(const Files& files, Problems& p) {
  const std::set<std::string> dragons = {
      "1002_dragon_mercurium_b_3", "1003_dragon_gummy_b_3",   "1005_dragon_tropical_b_3",
      "1017_dragon_nenufar_a_3",   "1020_dragon_fire_a_3",    "1032_dragon_battery_b_3",
      "1033_dragon_water_a_3",     "1042_dragon_vampire_a_3", "1055_dragon_coral_a_3"};
  const std::set<std::string> roles = {"role_046", "role_049", "role_062"};
  Table heroes = table(files, kHero);
  // Index 0 stays unused, so that the row numbers 1 to 3 can serve as indexes.
  int byRankRow[4] = {0, 0, 0, 0};  // ranking grid row: type 1 -> 1, type 2 -> 2, else 3
  bool goldPool = false;
  std::set<std::string> seen;
  for (const auto& row : heroes.rows) {
    const int id = intOf(row, "id"), type = intOf(row, "type"), star = intOf(row, "star");
    const std::string aname = row.attribute("aname").as_string();
    if (type < 1 || type > 5) p.push_back(str("hero ", id, " has type ", type));
    if (star < 1 || star > 5) p.push_back(str("hero ", id, " has star ", star));
    const bool ordinary = id <= kOrdinaryHeroes;
    // The id decides which set is allowed. With twelve heroes, nine dragons, three roles and no
    // repeats, each armature has to be used exactly once.
    if (!(ordinary ? dragons : roles).count(aname)) p.push_back(str("hero ", id, " has armature ", aname));
    if (!seen.insert(aname).second) p.push_back(str("hero ", id, " repeats armature ", aname));
    if (ordinary) {
      // Types 3, 4 and 5 share row 3, so changing one hero's type can leave one row short and
      // another too full.
      ++byRankRow[type == 1 ? 1 : type == 2 ? 2 : 3];
      // The gold summon needs at least one ordinary hero of star 3 or less; class heroes do not
      // count towards it.
      goldPool = goldPool || star <= 3;
    }
  }
  for (int r = 1; r <= 3; ++r)
    if (byRankRow[r] != 3) p.push_back(str(byRankRow[r], " ordinary heroes in ranking row ", r, ", expected 3"));
  if (!goldPool) p.push_back("no ordinary hero of star 3 or less for the gold summon");
}

void checkSkills(const Files& files, Problems& p) {
  // A buff of 0 marks a skill that is not a buff, for which the tests of upc1 to upc3 are skipped.
  // In each group of three the last skill is the buff.
  struct Rule { int id, type, buff; };  // the class heroes' battle skills
  const Rule rules[] = {{28, 1, 0}, {29, 1, 0}, {30, 2, 4}, {31, 1, 0}, {32, 1, 0},
                        {33, 2, 5}, {34, 1, 0}, {35, 1, 0}, {36, 2, 6}};
  Table skills = table(files, kSkill);
  for (const auto& r : rules) {
    pugi::xml_node row = skills.at(r.id - 1);
    if (intOf(row, "type") != r.type) p.push_back(str("skill ", r.id, " has type ", intOf(row, "type")));
    if (r.buff && intOf(row, "upc1") != r.buff) p.push_back(str("skill ", r.id, " has buff ", intOf(row, "upc1")));
    // For a buff, upc2 and upc3 hold how long and how strongly it works; with either at 0 or less
    // the skill would cost mana for nothing.
    if (r.buff && (intOf(row, "upc2") <= 0 || intOf(row, "upc3") <= 0))
      p.push_back(str("skill ", r.id, " has no duration or value"));
  }
  // These rules apply to every skill in the file, not only to the nine in the table.
  for (const auto& row : skills.rows) {
    const int id = intOf(row, "id");
    // Buff types 1..3 stun the caster or are unsettled; self-buffs use 4..6.
    if (intOf(row, "type") == 2 && (intOf(row, "upc1") < 4 || intOf(row, "upc1") > 6))
      p.push_back(str("skill ", id, " is a buff of type ", intOf(row, "upc1")));
    if (intOf(row, "mana") < 0 || intOf(row, "mana") > 100) p.push_back(str("skill ", id, " costs mana beyond 0..100"));
    if (intOf(row, "gold") < 0 || intOf(row, "money") < 0) p.push_back(str("skill ", id, " has a negative price"));
  }
}

void checkLevels(const Files& files, Problems& p) {
  Table levels = table(files, kLevel);
  const int lastItem = table(files, kItem).size();
  // Save slots may start at level 1, so a higher demand on the first row would leave a new player
  // with nowhere to go.
  if (levels.size() > 0 && intOf(levels.rows[0], "lvr") > 1) p.push_back("the first level is locked");
  for (const auto& row : levels.rows) {
    const int id = intOf(row, "id");
    if (intOf(row, "mid") < 1) p.push_back(str("level ", id, " has mid ", intOf(row, "mid")));
    for (const char* a : {"midg", "timegift", "xgift", "ygift"})
      if (row.attribute(a).as_uint() != 0) p.push_back(str("level ", id, " starts with ", a, " set"));
    for (int k = 1; k <= 5; ++k) {
      // A chest may add up to 3 to the reward id.
      const int reward = intOf(row, ("it" + std::to_string(k)).c_str());
      // With 111 items the highest reward allowed is 108, since a chest may raise it to 111. A
      // larger one could point past the table. 0 is accepted.
      if (reward < 0 || reward > lastItem - 3) p.push_back(str("level ", id, " reward ", reward, " out of range"));
    }
  }
}

void checkQuests(const Files& files, Problems& p) {
  Table quests = table(files, kQuest);
  Table items = table(files, kItem);
  for (const auto& row : quests.rows) {
    const int id = intOf(row, "id");
    if (row.attribute("isok").as_bool() || row.attribute("isget").as_bool())
      p.push_back(str("quest ", id, " starts done or taken"));
    if (intOf(row, "gold") < 0) p.push_back(str("quest ", id, " has negative gold"));
    // Counts the bag cells that this quest could need at worst, with none of its items in the bag
    // yet.
    int newCells = 0;
    for (int k = 1; k <= 3; ++k) {
      const int item = intOf(row, ("it" + std::to_string(k)).c_str());
      const int count = intOf(row, ("itc" + std::to_string(k)).c_str());
      if (item == 0) {
        // The row would still show a gold icon with this count and grant nothing.
        if (count != 0) p.push_back(str("quest ", id, " counts ", count, " of no item"));
        continue;
      }
      pugi::xml_node entry = items.at(item - 1);
      // A void reward is reported and left out of the cell count, so it causes no second message.
      if (!entry || count < 1) { p.push_back(str("quest ", id, " reward ", item, " x", count, " is void")); continue; }
      // Types 1 to 6 take a cell for every piece, while other items stack in one. Two pieces of
      // type 3 and five of type 7 need 2 + 1 = 3 cells, which just fits.
      newCells += intOf(entry, "type") <= 6 ? count : 1;
    }
    // A claim needs 3 free bag cells; more new items than that would be lost.
    if (newCells > 3) p.push_back(str("quest ", id, " rewards need ", newCells, " bag cells"));
  }
}

void checkWorlds(const Files& files, Problems& p) {
  struct Box { int x0, y0, x1, y1; };
  // The comparisons are strict, so two boxes that merely share an edge do not overlap.
  auto overlaps = [](const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; };
  // In the world list picture, y up: title plate at (155, 450), close at (760, 440).
  const Box title{53, 418, 257, 482}, close{730, 410, 790, 470};
  Table worlds = table(files, kWorld);
  if (worlds.size() > 0 && intOf(worlds.rows[0], "lvr") > 1) p.push_back("home is locked");
  std::vector<Box> boxes;
  for (const auto& row : worlds.rows) {
    const int id = intOf(row, "id");
    if (row.attribute("timetype").as_uint() != 0) p.push_back(str("world ", id, " starts with a timer"));
    // Button 80 x 80 scaled 0.8, anchor (0.5, 0.25), its level label below; __y counts from the top.
    const int x = intOf(row, "__x"), y = 480 - intOf(row, "__y");
    // The button is 80 x 0.8 = 64 wide and high, so 32 to each side. The anchor at a quarter puts
    // 16 below and 48 above it, and 10 more below make room for the label. At (400, 230) the box
    // runs from 368 to 432 across and from 204 to 278 in height.
    const Box b{x - 32, y - 26, x + 32, y + 48};
    if (b.x0 < 0 || b.y0 < 0 || b.x1 > 800 || b.y1 > 480) p.push_back(str("world ", id, " lies off the picture"));
    if (overlaps(b, title) || overlaps(b, close)) p.push_back(str("world ", id, " covers the title or close"));
    for (const auto& other : boxes)
      if (overlaps(b, other)) p.push_back(str("world ", id, " overlaps another world"));
    // Added only after the comparison, so no box is tested against itself and each pair is tested
    // once.
    boxes.push_back(b);
  }
}

void checkRanking(const Files& files, Problems& p) {
  // Compares the text itself and not a number, so an empty or absent value is reported too, where
  // a conversion would have turned it into 0.
  for (const auto& row : table(files, kRank).rows)
    if (std::strcmp(row.attribute("timeup").value(), "0") != 0)
      p.push_back(str("ranking row ", intOf(row, "id"), " has timeup ", row.attribute("timeup").value()));
}

void checkSaveSlots(const Files& files, Problems& p) {
  const int levels = table(files, kLevel).size();
  for (const auto& row : table(files, kData).rows) {
    const int id = intOf(row, "id");
    // map is an index counted from 0 into the levels: with five of them, 0 to 4 are allowed.
    if (intOf(row, "map") < 0 || intOf(row, "map") >= levels) p.push_back(str("slot ", id, " starts on no level"));
    if (intOf(row, "lv") < 1) p.push_back(str("slot ", id, " starts below level 1"));
    if (intOf(row, "money") < 0 || intOf(row, "gold") < 0) p.push_back(str("slot ", id, " starts in debt"));
  }
}

void checkOpponentNames(const Files& files, Problems& p) {
  // Works on the names as the loader yields them, so the last line of the file is not examined
  // here.
  const NameFile nf = nameFile(files);
  if (!nf.crlf) p.push_back("data.txt: a line does not end in CR LF");
  if (nf.names.size() < 12) p.push_back(str("data.txt: only ", nf.names.size(), " names"));
  std::set<std::string> seen;
  for (const auto& n : nf.names) {
    // Measured in bytes after the CR is cut: 4 to 49 are allowed, so a very short name fails as
    // well as one that is too long.
    if (n.size() <= 3 || n.size() > 49) p.push_back(str("data.txt: name '", n, "' is ", n.size(), " bytes"));
    if (!seen.insert(n).second) p.push_back(str("data.txt: name '", n, "' repeats"));
    // The cast matters: where char is signed, the bytes of accented letters are negative and would
    // pass for control bytes.
    if (std::any_of(n.begin(), n.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '%'; }))
      p.push_back(str("data.txt: name '", n, "' holds a control byte or '%'"));
  }
}

const std::vector<Invariant>& invariants() {
  // The row numbers in the faults are positions: item row 108 is id 109, which must be of type 10
  // and is set to 11, and skill row 32 is id 33, which must be a buff. Taking out item row 49
  // brings id 51 to the place of id 50. A new rule needs a fault that its own check reports.
  static const std::vector<Invariant> table = {
      {"FilesParseAsUtf8Xml", checkParse,
       [](Files& f) { f[kItem].resize(f[kItem].size() / 2); }},
      {"IdsRunInRowOrder", checkIdOrder,
       [](Files& f) { edit(f, kItem, [](pugi::xml_node root) { root.remove_child(nthRow(root, 49)); }); }},
      {"RowCounts", checkRowCounts,
       [](Files& f) { edit(f, kQuest, [](pugi::xml_node root) { root.append_copy(nthRow(root, 0)); }); }},
      {"TemplatesCarryEveryAttribute", checkAttrsPresent,
       [](Files& f) { edit(f, kLevel, [](pugi::xml_node root) { nthRow(root, 2).remove_attribute("timegift"); }); }},
      {"AttributesHaveTheirTypes", checkAttrTypes,
       [](Files& f) { setAttr(f, kQuest, 3, "isok", "no"); }},
      {"TextsInBothLanguages", checkTextsBothLanguages,
       [](Files& f) { setAttr(f, kText, 170, "nameen", ""); }},
      {"TextsFitTheirBuffers", checkTextBuffers,
       [](Files& f) { setAttr(f, kText, 5, "name", "Cấp độ của nhân vật chính"); }},
      {"NamesFitTheirFields", checkFieldCapacities,
       [](Files& f) { setAttr(f, kWorld, 2, "nameen", "The Very Long Road To Nowhere Land"); }},
      {"ItemTypesByIdRange", checkItemTypeRanges,
       [](Files& f) { setAttr(f, kItem, 108, "type", "11"); }},
      {"ItemStarsAndBonus", checkItemStarsAndBonus,
       [](Files& f) { setAttr(f, kItem, 40, "bonus", "1"); }},
      {"HeroTypesStarsAndArmatures", checkHeroes,
       [](Files& f) { setAttr(f, kHero, 2, "type", "1"); }},
      {"ClassSkillsShootOrBuffSelf", checkSkills,
       [](Files& f) { setAttr(f, kSkill, 32, "type", "1"); }},
      {"LevelProgressAndRewards", checkLevels,
       [](Files& f) { setAttr(f, kLevel, 3, "mid", "0"); }},
      {"QuestRewards", checkQuests,
       [](Files& f) { setAttr(f, kQuest, 1, "it2", "999"); }},
      {"WorldTimersAndPlaces", checkWorlds,
       [](Files& f) { setAttr(f, kWorld, 1, "timetype", "5"); }},
      {"RankingNotYetStamped", checkRanking,
       [](Files& f) { setAttr(f, kRank, 7, "timeup", "1700000000"); }},
      {"SaveSlotsStartSound", checkSaveSlots,
       [](Files& f) { setAttr(f, kData, 1, "map", "99"); }},
      {"OpponentNamesFile", checkOpponentNames,
       [](Files& f) {
         std::string lf;
         // Drops every CR and leaves the names as they are, so the line endings are wrong and the
         // loader's cut takes a letter from each name.
         for (char c : f[kNames]) if (c != '\r') lf += c;
         f[kNames] = lf;
       }},
  };
  return table;
}

// Prints the first 20 problems and counts the others: 25 problems give 20 lines and "... and 5
// more". A fault that touches every row would otherwise flood the log.
std::string joined(const Problems& p) {
  std::string out;
  for (std::size_t i = 0; i < p.size() && i < 20; ++i) out += "\n  " + p[i];
  if (p.size() > 20) out += str("\n  ... and ", p.size() - 20, " more");
  return out;
}

class ShippedData : public ::testing::TestWithParam<Invariant> {};

TEST_P(ShippedData, HoldsForTheShippedSet) {
  Problems problems;
  // Runs the check on the shared set itself, which is possible because checks take the files as
  // const.
  GetParam().check(shipped(), problems);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_P(ShippedData, RejectsABrokenCopy) {
  // A full copy, so the fault cannot reach the shared set that the other tests read.
  Files broken = shipped();
  GetParam().breakIt(broken);
  ASSERT_NE(broken, shipped()) << "the fixture changed nothing";
  Problems problems;
  GetParam().check(broken, problems);
  // Asks only that something is reported, not what, because one fault may break a rule in several
  // places.
  EXPECT_FALSE(problems.empty());
}

// Runs both tests for each rule and uses the rule's id as the name of the case, as in
// Assets/ShippedData.RejectsABrokenCopy/RowCounts, so a single rule can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Assets, ShippedData, ::testing::ValuesIn(invariants()),
                         [](const ::testing::TestParamInfo<Invariant>& info) { return info.param.id; });

}  // namespace
