// The device-description model: a GSDML file (PROFINET IO, ISO 15745
// profile) read into a tree of plain objects rooted in TGSDML.
//
//     cfq::gsdml::TGSDML gsdml;
//     if (gsdml.Decode_GSDML(folder_with_separator, file_name)) {
//         const auto& dap = gsdml.ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList;
//         std::string name = gsdml.GetString_ExternalTextList(dap.front().ModuleInfo.Name);
//     } else {
//         std::string why = gsdml.Decode_Failure();
//     }
//
// The reader is structural: it copies attribute values into typed fields with
// fixed defaults, keeps lists in document order and resolves nothing. Names
// and help texts stay text ids (resolve them with GetString_ExternalTextList);
// slot lists, value ranges and default values stay raw text.
//
// A root is decoded once and then only read. Decoding different roots on
// different threads at the same time is safe. Consumers keep plain pointers
// into the tree and must keep the root alive while they use them.
#pragma once

#include "core/gsdml/gsdml_dap.h"
#include "core/gsdml/gsdml_descriptive.h"
#include "core/gsdml/gsdml_diagnosis.h"
#include "core/gsdml/gsdml_identity.h"
#include "core/gsdml/gsdml_interface.h"
#include "core/gsdml/gsdml_modules.h"
#include "core/gsdml/gsdml_records.h"
#include "core/gsdml/gsdml_types.h"

#include <filesystem>
#include <string_view>

namespace cfq::gsdml {

struct TISO15745Reference {
    TText ISO15745Part;
    TText ISO15745Edition;
    TText ISO15745Technology;  // element "ProfileTechnology"
};

// "ProfileHeader": element texts of its children, all optional.
struct TProfileHeader {
    TText ProfileIdentification;
    TText ProfileRevision;
    TText ProfileName;
    TText ProfileSource;
    TText ProfileClassID;
    TText ProfileDate;
    TISO15745Reference ISO15745Reference;
    std::vector<TText> IASInterfaceType;
    bool Read_ProfileHeader(const pugi::xml_node& node, TReader& r);
};

// "Text": one text of a language.
struct TTextItem {
    TText TextId;
    TText Value;
    bool Read_Text(const pugi::xml_node& node, TReader& r);
};

struct TPrimaryLanguage {
    std::vector<TTextItem> TextList;
    bool Read_PrimaryLanguage(const pugi::xml_node& node, TReader& r);
};

struct TLanguage {
    TText Lang;  // attribute "xml:lang"
    std::vector<TTextItem> TextList;
    bool Read_Language(const pugi::xml_node& node, TReader& r);
};

// "ExternalTextList": the primary language (used for every lookup) and the
// other languages (kept, never looked up).
struct TExternalTextList {
    TPrimaryLanguage PrimaryLanguage;
    std::vector<TLanguage> LanguageList;
    bool Read_ExternalTextList(const pugi::xml_node& node, TReader& r);
};

// "ApplicationProcess". A model whose decode succeeded always has
// `DeviceAccessPointList` and `ExternalTextList`; the others may be null.
struct TApplicationProcess {
    std::unique_ptr<TDeviceAccessPointList> DeviceAccessPointList;
    std::unique_ptr<TModuleList> ModuleList;
    std::unique_ptr<TSubmoduleList> SubmoduleList;
    std::unique_ptr<TValueList> ValueList;
    std::unique_ptr<TChannelDiagList> ChannelDiagList;
    std::unique_ptr<TChannelProcessAlarmList> ChannelProcessAlarmList;
    std::unique_ptr<TUnitDiagTypeList> UnitDiagTypeList;
    std::unique_ptr<TLogBookEntryList> LogBookEntryList;
    std::unique_ptr<TGraphicsList> GraphicsList;
    std::unique_ptr<TCategoryList> CategoryList;
    std::unique_ptr<TExternalTextList> ExternalTextList;
    bool Read_ApplicationProcess(const pugi::xml_node& node, TReader& r);
};

// "ProfileBody": identity, function and application process, all required.
struct TProfileBody {
    TDeviceIdentity DeviceIdentity;
    TDeviceFunction DeviceFunction;
    TApplicationProcess ApplicationProcess;
    bool Read_ProfileBody(const pugi::xml_node& node, TReader& r);
};

// The root of the model; owns the whole tree.
class TGSDML {
public:
    TGSDML();
    ~TGSDML();
    TGSDML(const TGSDML&) = delete;
    TGSDML& operator=(const TGSDML&) = delete;

    std::string GSDML_FileName;  // as passed to Decode_GSDML (read-only to consumers)
    std::string GSDML_Path;      // as passed to Decode_GSDML, ending with the separator
    TProfileHeader ProfileHeader;
    TProfileBody ProfileBody;
    std::vector<TInteger> ArrValueList;  // result of the last GetValuesFromValueList

    // Reads the file GSDML_Path + GSDML_FileName (plain concatenation of the
    // two UTF-8 texts). Whatever the file's encoding (UTF-8, UTF-16, UTF-32,
    // a Latin ISO-8859 code page or windows-1250/1252), every text of the
    // model is valid UTF-8. True when the whole required skeleton was read; false
    // when the file does not exist or a required part failed (see
    // Decode_Failure). A file that is not well-formed XML, or whose root is
    // not "ISO15745Profile", throws cfq::Xml_Error naming the file.
    bool Decode_GSDML(const std::string& GSDML_Path, const std::string& GSDML_FileName);

    // The same for file bytes already in memory; `file_name` names them in
    // errors and goes to GSDML_FileName.
    bool Decode_GSDML_Bytes(std::string bytes, const std::string& file_name);

    // Why the last decode returned false, with the path of the element that
    // failed ("ApplicationProcess/ModuleList/ModuleItem[3]/ModuleInfo: no Name");
    // empty after a successful decode.
    const std::string& Decode_Failure() const { return decode_failure_; }

    // The primary-language text of text id `Str` (first exact match), or
    // `Str` itself when no text has that id. An empty `Str` gives an empty
    // text, whatever texts the description holds.
    std::string GetString_ExternalTextList(std::string_view Str) const;

    // The name of the category that the reference `ref` (a module info's
    // "CategoryRef" or "SubCategory1Ref") gives: a reference names a category
    // item by its ID, and the item's text id holds the name; a reference that
    // names no category item (or an item without a text) gives its own text.
    // Empty for an empty reference.
    std::string Category_Text(std::string_view ref) const;

    // Parses a blank-separated number list into ArrValueList: tokens read by
    // the integer text rule; negative and unreadable tokens ("x", "1..4") are
    // dropped.
    bool GetValuesFromValueList(std::string_view ValueList);

    // Bytes reserved for the characters of the tree's texts.
    std::size_t Text_Bytes() const { return store_->Reserved_Bytes(); }

private:
    bool Decode_Document(const pugi::xml_node& root, TReader& r);
    std::unique_ptr<TText_Store> store_;  // the characters of every text of the tree
    std::string decode_failure_;
};

}  // namespace cfq::gsdml
