/*
 * Runs the device catalog dialog. A search box filters a tree built from catalog::Show_Catalog;
 * each device node is copied into nodes_ and found again through the 1-based index its tree item
 * carries. The pick (Selected_GSDML, Selected_Device, Selected_CategoryRef) follows the current
 * item; Show_Catalog rebuilds the tree on each search change and selects the pick again when its
 * node is still shown. FormShow restores the pick of the last OK by file and access point.
 * Importing goes through catalog::Import_Catalog_File and then picks the new file's first access
 * point, and the skipped catalog files are listed in a collapsible table.
 */
#include "gui/catalog/catalog_dialog.h"

#include "core/messages/message_numbers.h"
#include "core/shell/paths.h"
#include "gui/common/file_dialog.h"
#include "gui/common/message_box.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace cfq::gui {

namespace {

constexpr int kNode_Role = Qt::UserRole;  // device nodes: index into nodes_ plus one; folders: 0

// The caption of each details field, in the order of catalog::TDevice_Details
// (the info text, last, has none).
constexpr int kDetails_Captions[] = {msg::kCatalog_Details_Vendor,           msg::kCatalog_Details_Family,
                                     msg::kCatalog_Details_Order_Number,     msg::kCatalog_Details_Software_Release,
                                     msg::kCatalog_Details_Hardware_Release, msg::kCatalog_Details_Ids,
                                     msg::kCatalog_Details_Version,          msg::kCatalog_Skipped_File};

// Keeps the order of kDetails_Captions and appends InfoText as a ninth field; Show_Details pairs
// the first eight with the captions and shows the last on its own, so both lists must change
// together.
std::vector<std::string> Details_Fields(const catalog::TDevice_Details& d)
{
    return {d.Vendor, d.Family,  d.OrderNumber, d.SoftwareRelease, d.HardwareRelease,
            d.Ids,    d.Version, d.File,        d.InfoText};
}

// Rows as high as their texts need when wrapped to their column's width
// (the tree view alone measures a row as one line); the first column is as
// wide as its texts and never wraps.
class TWrapping_Delegate : public QStyledItemDelegate {
public:
    explicit TWrapping_Delegate(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The first column keeps its single-line size, as the class comment says.
        if (index.column() == 0) return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem wrapped(option);
        // The column's width makes the style wrap the text, and the unbounded height leaves room
        // for every wrapped line, so the hint's height is that of the wrapped text.
        wrapped.rect = QRect(0, 0, view_->columnWidth(index.column()), QWIDGETSIZE_MAX);  // a valid rectangle
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

private:
    QTreeView* view_;
};

}  // namespace

TFPROFINETCatalog::TFPROFINETCatalog(TGui_Context& ctx, catalog::TPROFINET_Catalog& catalog, QWidget* parent)
    : TForm(ctx, parent), catalog_(catalog)
{
    setObjectName("TFPROFINETCatalog");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    L_Header_ = Add_Header(layout);

    E_Search_ = new QLineEdit(this);
    E_Search_->setObjectName("E_Search");
    E_Search_->setClearButtonEnabled(true);
    layout->addWidget(E_Search_);

    TW_Catalog_ = new QTreeWidget(this);
    TW_Catalog_->setObjectName("TW_Catalog");
    TW_Catalog_->setHeaderHidden(true);
    TW_Catalog_->setColumnCount(1);
    TW_Catalog_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_Catalog_->setSelectionMode(QAbstractItemView::SingleSelection);
    TW_Catalog_->setUniformRowHeights(true);
    // Long device names scroll sideways instead of being cut short.
    TW_Catalog_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Without this the last and only section would stretch to the view; turning it off lets
    // ResizeToContents set the width and bring up the horizontal scroll bar.
    TW_Catalog_->header()->setStretchLastSection(false);

    // The details of the selected access point, beside the tree: a read-only
    // text that wraps a long name anywhere rather than cut it, and scrolls
    // when a long info text needs more room than the dialog has.
    P_Details_ = new QTextBrowser(this);
    P_Details_->setObjectName("P_Details");
    // Clicking a link does not navigate away from the details.
    P_Details_->setOpenLinks(false);
    P_Details_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    P_Details_->setMinimumWidth(240);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(TW_Catalog_);
    split->addWidget(P_Details_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({580, 360});
    layout->addWidget(split, 1);

    Btn_Skipped_ = new QToolButton(this);
    Btn_Skipped_->setObjectName("Btn_Skipped");
    Btn_Skipped_->setCheckable(true);
    Btn_Skipped_->setAutoRaise(true);
    Btn_Skipped_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Btn_Skipped_->setArrowType(Qt::RightArrow);
    layout->addWidget(Btn_Skipped_);
    TW_Skipped_ = new QTreeWidget(this);
    TW_Skipped_->setObjectName("TW_Skipped");
    TW_Skipped_->setColumnCount(3);
    TW_Skipped_->setRootIsDecorated(false);
    TW_Skipped_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TW_Skipped_->setWordWrap(true);
    TW_Skipped_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TW_Skipped_->header()->setStretchLastSection(true);
    TW_Skipped_->header()->resizeSection(1, 360);
    // The view is the delegate's parent, so the delegate goes with it.
    TW_Skipped_->setItemDelegate(new TWrapping_Delegate(TW_Skipped_));
    // Reasons and steps wrap to the width of their column: row heights
    // follow each change of a column's width.
    connect(TW_Skipped_->header(), &QHeaderView::sectionResized, TW_Skipped_, &QTreeWidget::doItemsLayout);
    // Stays hidden until Btn_Skipped_ is toggled on.
    TW_Skipped_->setVisible(false);
    TW_Skipped_->setMaximumHeight(140);
    layout->addWidget(TW_Skipped_);

    auto* buttons = new QHBoxLayout;
    Btn_AddDevice_ = new QPushButton(this);
    Btn_AddDevice_->setObjectName("Btn_AddDevice");
    Btn_OK_ = new QPushButton(this);
    Btn_OK_->setObjectName("Btn_OK");
    Btn_OK_->setDefault(true);
    Btn_Cancel_ = new QPushButton(this);
    Btn_Cancel_->setObjectName("Btn_Cancel");
    for (auto* b : {Btn_AddDevice_, Btn_OK_, Btn_Cancel_}) b->setMinimumWidth(110);
    buttons->addWidget(Btn_AddDevice_);
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK_);
    buttons->addWidget(Btn_Cancel_);
    layout->addLayout(buttons);

    connect(Btn_OK_, &QPushButton::clicked, this, &TFPROFINETCatalog::Btn_OKClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_AddDevice_, &QPushButton::clicked, this, &TFPROFINETCatalog::Btn_AddDeviceClick);
    connect(E_Search_, &QLineEdit::textChanged, this, &TFPROFINETCatalog::Show_Catalog);
    // A click and a change of current item, including one made with the keyboard, both go through
    // TW_CatalogClick, so the pick always follows the tree.
    connect(TW_Catalog_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TW_CatalogClick(item); });
    connect(TW_Catalog_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { TW_CatalogClick(item); });
    connect(TW_Catalog_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        TW_CatalogClick(item);
        // A double click on a device closes the dialog with OK; on a folder the pick was just
        // cleared, so nothing happens.
        if (Selected_GSDML) Btn_OKClick();
    });
    connect(Btn_Skipped_, &QToolButton::toggled, this, [this](bool on) {
        Btn_Skipped_->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
        TW_Skipped_->setVisible(on);
        // Row heights are recomputed once the table is visible, against its current column widths.
        if (on) TW_Skipped_->doItemsLayout();
    });

    // This is the default chooser; Set_File_Chooser can replace it.
    choose_file_ = [this] { return Open_File_Name(this, ctx_, ctx_.Msg(msg::kCatalog_Import_Title)); };
    resize(960, 620);
    Set_Lang();
    Show_Skipped();
}

void TFPROFINETCatalog::Set_Lang()
{
    setWindowTitle(ctx_.Msg(msg::kCatalog_Caption));
    L_Header_->setText(ctx_.Msg(msg::kCatalog_Title));
    Btn_OK_->setText(ctx_.Msg(msg::kCatalog_OK));
    Btn_OK_->setToolTip(ctx_.Msg(msg::kCatalog_OK_Hint));
    Btn_Cancel_->setText(ctx_.Msg(msg::kCatalog_Cancel));
    Btn_Cancel_->setToolTip(ctx_.Msg(msg::kCatalog_Cancel_Hint));
    Btn_AddDevice_->setText(ctx_.Msg(msg::kCatalog_Add_Device));
    Btn_AddDevice_->setToolTip(ctx_.Msg(msg::kCatalog_Add_Device_Hint));
    E_Search_->setPlaceholderText(ctx_.Msg(msg::kCatalog_Search_Hint));
    Btn_Skipped_->setToolTip(ctx_.Msg(msg::kCatalog_Skipped_Hint));
    TW_Skipped_->setHeaderLabels({ctx_.Msg(msg::kCatalog_Skipped_File), ctx_.Msg(msg::kCatalog_Skipped_Reason),
                                  ctx_.Msg(msg::kCatalog_Skipped_Fix)});
    // Show_Details resets details_ before reading its argument, so it must get a copy; a pointer
    // into details_ itself would point at an emptied optional.
    const auto shown = details_;
    Show_Details(shown ? &*shown : nullptr);
    Show_Skipped();
}

void TFPROFINETCatalog::FormShow()
{
    // The pick of the last OK comes back only if its file is still in the catalog and still has
    // that access point; otherwise nothing is picked.
    Clear_Pick();
    const auto* entry = catalog_.Find_File(last_pick_.Path, last_pick_.File);
    if (entry && entry->GSDML.Find_Dap(last_pick_.Device, last_pick_.CategoryRef)) {
        Selected_GSDML = entry;
        Selected_Device = last_pick_.Device;
        Selected_CategoryRef = last_pick_.CategoryRef;
    }
    {
        // The blocker keeps clearing the search from running Show_Catalog here, so the tree is
        // built once, below.
        const QSignalBlocker block(E_Search_);
        E_Search_->clear();
    }
    Show_Catalog();
    E_Search_->setFocus();
}

void TFPROFINETCatalog::Btn_OKClick()
{
    if (!Selected_GSDML) {
        Show_Information(this, ctx_.Msg(msg::kCatalog_Choose_Device));
        return;
    }
    // Kept by path, file name and access point rather than by pointer, so FormShow can find it
    // again after the catalog is reloaded.
    last_pick_ = {Selected_GSDML->GSDML.GSDML_Path, Selected_GSDML->GSDML.GSDML_FileName, Selected_Device,
                  Selected_CategoryRef};
    accept();
}

void TFPROFINETCatalog::Clear_Pick()
{
    Selected_GSDML = nullptr;
    Selected_Device.clear();
    Selected_CategoryRef.clear();
}

void TFPROFINETCatalog::Show_Catalog()
{
    const std::string search = U8(E_Search_->text().trimmed());
    const auto view = catalog::Show_Catalog(catalog_, search);
    // The pick outlives the tree: it is shown again when its node is there.
    const auto* picked = Selected_GSDML;
    const std::string device = Selected_Device, category = Selected_CategoryRef;
    // With signals blocked, clearing and refilling the tree fire no currentItemChanged, which
    // would run TW_CatalogClick and clear the pick.
    const QSignalBlocker block(TW_Catalog_);
    TW_Catalog_->clear();
    nodes_.clear();
    Show_Details(nullptr);
    Add_Nodes(nullptr, view);
    // Expands every folder while searching so that each match can be seen.
    if (!search.empty()) TW_Catalog_->expandAll();
    // Only the first node that matches the entry, module name and category is sought; the outer
    // break stops after it whether or not its item was found.
    for (std::size_t i = 0; picked && i < nodes_.size(); ++i) {
        const auto& n = nodes_[i];
        if (n.Entry != picked || n.ModuleName != device || n.CategoryRef != category) continue;
        for (QTreeWidgetItemIterator it(TW_Catalog_); *it; ++it)
            if ((*it)->data(0, kNode_Role).toULongLong() == i + 1) {
                for (auto* p = (*it)->parent(); p; p = p->parent()) p->setExpanded(true);
                TW_Catalog_->setCurrentItem(*it);
                TW_Catalog_->scrollToItem(*it);
                Show_Details(&n);
                break;
            }
        break;
    }
}

// Fills nodes_ depth first, so the tree's preorder matches the order of nodes_.
void TFPROFINETCatalog::Add_Nodes(QTreeWidgetItem* parent, const std::vector<catalog::TCatalog_View_Node>& nodes)
{
    const QIcon folder_icon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon device_icon = style()->standardIcon(QStyle::SP_DriveNetIcon);
    for (const auto& n : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TW_Catalog_);
        item->setText(0, Q(n.Text));
        if (n.Node_Kind == catalog::TCatalog_View_Node::Kind::Device) {
            nodes_.push_back(n.Device);
            // The size after push_back is the new node's index plus one.
            item->setData(0, kNode_Role, QVariant::fromValue<qulonglong>(nodes_.size()));
            item->setIcon(0, device_icon);
        } else {
            item->setData(0, kNode_Role, QVariant::fromValue<qulonglong>(0));
            item->setIcon(0, folder_icon);
            Add_Nodes(item, n.Children);
        }
    }
}

// Clears the pick first, so a folder, a null item or an index outside nodes_ leaves nothing picked
// and the details empty.
void TFPROFINETCatalog::TW_CatalogClick(QTreeWidgetItem* item)
{
    Clear_Pick();
    Show_Details(nullptr);
    if (!item) return;
    const auto index = item->data(0, kNode_Role).toULongLong();
    if (index == 0 || index > nodes_.size()) return;
    const auto& node = nodes_[index - 1];
    Selected_GSDML = node.Entry;
    Selected_Device = node.ModuleName;
    Selected_CategoryRef = node.CategoryRef;
    Show_Details(&node);
}

void TFPROFINETCatalog::Show_Details(const catalog::TCat_Node* node)
{
    details_.reset();
    P_Details_->clear();
    // Leaves the panel empty when the node has no entry or its Dap index is past the file's access
    // points.
    if (!node || !node->Entry || node->Dap >= node->Entry->GSDML.Daps.size()) return;
    // A copy is kept so that Set_Lang can redraw the same details in another language.
    details_ = *node;
    const auto fields = Details_Fields(catalog::Device_Details(*node->Entry, node->Entry->GSDML.Daps[node->Dap]));
    // A caption a row, its value beside it (empty when the description has
    // none); the info text below, in its own lines.
    QString html = "<table cellspacing=\"0\" cellpadding=\"2\">";
    // Goes over the eight captions only; fields.back(), the info text, is added after the table,
    // with its line breaks turned into <br>.
    for (std::size_t i = 0; i < std::size(kDetails_Captions); ++i)
        html += "<tr><td style=\"white-space: nowrap\">" + ctx_.Msg(kDetails_Captions[i]).toHtmlEscaped() +
                "</td><td>" + Q(fields[i]).toHtmlEscaped() + "</td></tr>";
    html += "</table><p>" + Q(fields.back()).toHtmlEscaped().replace('\n', "<br>") + "</p>";
    P_Details_->setHtml(html);
}

void TFPROFINETCatalog::Btn_AddDeviceClick()
{
    // An empty result, or no chooser at all, counts as Cancel, and the catalog is left alone.
    const QString chosen = choose_file_ ? choose_file_() : QString();
    if (chosen.isEmpty()) return;
    // The pick is kept by its file and access point: the import may replace entries.
    const std::string picked_path = Selected_GSDML ? Selected_GSDML->GSDML.GSDML_Path : std::string();
    const std::string picked_name = Selected_GSDML ? Selected_GSDML->GSDML.GSDML_FileName : std::string();
    catalog::TImport_Questions questions;
    questions.Rename = [this](const std::string& name) {
        return Ask_Confirmation(this, ctx_.Msg(msg::kCatalog_Import_Rename) + Q(name));
    };
    questions.Overwrite = [this](const std::string& target) {
        return Ask_Confirmation(this, ctx_.Msg(msg::kCatalog_Import_Overwrite) + Q(target));
    };
    // The questions let the import ask the user before it renames or overwrites a file in the
    // catalog folder.
    const auto result =
        catalog::Import_Catalog_File(catalog_, ctx_.state.Catalog_Folder, Path_From_Utf8(U8(chosen)), questions);
    Report_Import(result);
    // Any other outcome leaves the pick and the tree as they were.
    if (result.Outcome != catalog::TImport_Outcome::Imported) return;
    // The new device is what the user came for: pick it and show it, even
    // where the search would hide it.
    if (result.Entry && !result.Entry->GSDML.Daps.empty()) {
        const auto& dap = result.Entry->GSDML.Daps.front();
        Selected_GSDML = result.Entry;
        Selected_Device = dap.Name;
        Selected_CategoryRef = dap.CategoryRef;
        // The blocker stops clearing the search from rebuilding the tree; Show_Catalog at the end
        // does that once.
        const QSignalBlocker block(E_Search_);
        E_Search_->clear();
    } else if (Selected_GSDML) {
        // An imported file without access points leaves the old pick, looked up again by path and
        // name; if it is gone, the pick is cleared.
        const auto* entry = catalog_.Find_File(picked_path, picked_name);
        if (entry && entry->GSDML.Find_Dap(Selected_Device, Selected_CategoryRef))
            Selected_GSDML = entry;
        else
            Clear_Pick();
    }
    Show_Catalog();
}

void TFPROFINETCatalog::Report_Import(const catalog::TImport_Result& result)
{
    using catalog::TImport_Outcome;
    // Imported and Declined show nothing; the error outcomes show a message that starts with the
    // file name.
    switch (result.Outcome) {
    case TImport_Outcome::Imported:
    case TImport_Outcome::Declined: return;
    case TImport_Outcome::Not_Decoded:
        Show_Error(this, ctx_.Msg(msg::kCatalog_Import_Not_Decoded) + Q(result.File) + "\n" +
                             Q(catalog::Skip_Reason_Text(result.Skipped, ctx_.catalog)));
        return;
    case TImport_Outcome::Onto_Itself:
        Show_Error(this, ctx_.Msg(msg::kCatalog_Import_Onto_Itself) + Q(result.File));
        return;
    case TImport_Outcome::Copy_Failed:
        Show_Error(this, ctx_.Msg(msg::kCatalog_Import_Copy_Failed) + Q(result.File) + "\n" + Q(result.Detail));
        return;
    }
}

void TFPROFINETCatalog::Set_Skipped(std::vector<catalog::TSkipped_File> skipped)
{
    skipped_ = std::move(skipped);
    // Refreshes the button and the table at once with the new list.
    Show_Skipped();
}

void TFPROFINETCatalog::Show_Skipped()
{
    // The button shows the count, such as the caption followed by 3; when the list is empty it is
    // disabled, and unchecking it fires toggled, which hides the table.
    Btn_Skipped_->setText(ctx_.Msg(msg::kCatalog_Skipped_Button) + QString::number(skipped_.size()));
    Btn_Skipped_->setEnabled(!skipped_.empty());
    if (skipped_.empty()) Btn_Skipped_->setChecked(false);
    // The table is rebuilt from scratch each time, so Set_Lang also brings the reasons and steps
    // into the new language.
    TW_Skipped_->clear();
    for (const auto& s : skipped_) {
        auto* item = new QTreeWidgetItem(TW_Skipped_);
        item->setText(0, Q(s.File));
        const QString reason = Q(catalog::Skip_Reason_Text(s, ctx_.catalog));
        item->setText(1, reason);
        // The tooltips carry the full reason and step when the cell is too narrow to show them.
        item->setToolTip(1, reason);
        const QString fix = Q(catalog::Skip_Fix_Text(s, ctx_.catalog));
        item->setText(2, fix);
        item->setToolTip(2, fix);
    }
}

}  // namespace cfq::gui
