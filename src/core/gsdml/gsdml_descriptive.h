// Pictures and categories of a device description: the graphics list, the
// graphic references of an access point, module or submodule, and the
// category list.
// Graphics hold file names and are never opened; a category's "TextId" and
// "InfoText" are text ids, resolved with TGSDML::GetString_ExternalTextList.
#pragma once

#include "core/gsdml/gsdml_types.h"

namespace cfq::gsdml {

// ---- graphics and categories -----------------------------------------------

// "GraphicItem": the file name of a picture, never opened.
struct TGraphicItem {
    TText ID;
    TText GraphicFile;
    bool Read_GraphicItem(const pugi::xml_node& node, TReader& r);
};

struct TGraphicsList {
    std::vector<TGraphicItem> GraphicsList;
    bool Read_GraphicsList(const pugi::xml_node& node, TReader& r);
};

// "GraphicItemRef" below "Graphics".
struct TGraphicItemRef {
    TText TypeGraph;  // attribute "Type"
    TText GraphicItemTarget;
    bool Read_GraphicItemRef(const pugi::xml_node& node, TReader& r);
};

// "Graphics" below an access point, module or submodule.
struct TGraphics {
    std::vector<TGraphicItemRef> GraphicItemRefList;
    bool Read_Graphics(const pugi::xml_node& node, TReader& r);
};

struct TCategoryItem {
    TText ID;
    TText TextId;
    TText InfoText;  // text id
    bool Read_CategoryItem(const pugi::xml_node& node, TReader& r);
};

struct TCategoryList {
    std::vector<TCategoryItem> CategoryList;
    bool Read_CategoryList(const pugi::xml_node& node, TReader& r);
};

}  // namespace cfq::gsdml
