/*
 * Reads the graphics list, the graphic references of an item and the category list. Each list
 * reader walks its named children into a vector through the matching item reader. Each item reader
 * requests its attribute texts and returns whether those attributes were read.
 */
#include "core/gsdml/gsdml_descriptive.h"

#include "core/gsdml/gsdml_reader_toolkit.h"

namespace cfq::gsdml {

// ---- graphics and categories -----------------------------------------------

bool TGraphicItem::Read_GraphicItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ID", ID).Text("GraphicFile", GraphicFile);
    return e.Attributes_Read();
}

bool TGraphicsList::Read_GraphicsList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("GraphicItem", GraphicsList, &TGraphicItem::Read_GraphicItem));
}

bool TGraphicItemRef::Read_GraphicItemRef(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("Type", TypeGraph).Text("GraphicItemTarget", GraphicItemTarget);
    return e.Attributes_Read();
}

bool TGraphics::Read_Graphics(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("GraphicItemRef", GraphicItemRefList, &TGraphicItemRef::Read_GraphicItemRef));
}

bool TCategoryItem::Read_CategoryItem(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("ID", ID).Text("TextId", TextId);
    // InfoText's TextId is read only after the item's own attributes succeed, and the
    // Attributes_Read that follows that child read decides the final result.
    return e.Attributes_Read() && e.Child_Text("InfoText", "TextId", InfoText).Attributes_Read();
}

bool TCategoryList::Read_CategoryList(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("CategoryItem", CategoryList, &TCategoryItem::Read_CategoryItem));
}

}  // namespace cfq::gsdml
