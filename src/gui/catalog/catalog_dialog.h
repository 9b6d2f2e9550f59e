// The catalog dialog: the device catalog as a tree of folders (main family,
// vendor, product family, category, subcategory) and device nodes, a search
// box that filters it, the details of the selected device access point beside
// the tree, the pick of one device access point, the import of a description
// file, and the list of catalog files that are not in the tree with what to do
// about each.
#pragma once

#include "core/catalog/catalog_import.h"
#include "core/catalog/catalog_loader.h"
#include "core/catalog/catalog_view.h"
#include "gui/common/form.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace cfq::gui {

class TFPROFINETCatalog : public TForm {
    Q_OBJECT
public:
    TFPROFINETCatalog(TGui_Context& ctx, catalog::TPROFINET_Catalog& catalog, QWidget* parent = nullptr);

    void Set_Lang() override;

    // Shows the whole tree (the search emptied) with the device picked last
    // time selected and visible.
    void FormShow() override;

    // Rebuilds the tree from the catalog, filtered by the search text.
    void Show_Catalog();
    // Picks the device node `item`; a folder or no node picks nothing.
    void TW_CatalogClick(QTreeWidgetItem* item);
    // Imports a description file chosen by the user into the catalog; its
    // first device is then picked and shown, whatever the search.
    void Btn_AddDeviceClick();
    // Closes with the pick; without one (a folder selected), says that a
    // device must be chosen and stays open.
    void Btn_OKClick();

    // The catalog files that are not in the tree, with their reasons.
    void Set_Skipped(std::vector<catalog::TSkipped_File> skipped);

    // Chooses the file to import; returns an empty text for Cancel.
    void Set_File_Chooser(std::function<QString()> choose) { choose_file_ = std::move(choose); }

    // The pick, read by the caller after the dialog closed with OK.
    const catalog::TCat_GSDML* Selected_GSDML = nullptr;
    std::string Selected_Device;
    std::string Selected_CategoryRef;

    QTreeWidget* TW_Catalog() const { return TW_Catalog_; }
    QLineEdit* E_Search() const { return E_Search_; }
    QPushButton* Btn_OK() const { return Btn_OK_; }
    QPushButton* Btn_Cancel() const { return Btn_Cancel_; }
    QPushButton* Btn_AddDevice() const { return Btn_AddDevice_; }
    QToolButton* Btn_Skipped() const { return Btn_Skipped_; }
    QTreeWidget* TW_Skipped() const { return TW_Skipped_; }
    // The details of the selected access point; empty for a folder.
    QTextBrowser* P_Details() const { return P_Details_; }

private:
    void Add_Nodes(QTreeWidgetItem* parent, const std::vector<catalog::TCatalog_View_Node>& nodes);
    void Clear_Pick();
    void Show_Details(const catalog::TCat_Node* node);
    void Show_Skipped();
    void Report_Import(const catalog::TImport_Result& result);

    catalog::TPROFINET_Catalog& catalog_;
    // The device of the last OK, by file and access point: the catalog may
    // be reloaded between two showings.
    struct TLast_Pick {
        std::string Path, File, Device, CategoryRef;
    } last_pick_;
    std::vector<catalog::TSkipped_File> skipped_;
    std::vector<catalog::TCat_Node> nodes_;  // the device nodes of the tree, by the index the items carry
    std::function<QString()> choose_file_;

    QLabel* L_Header_ = nullptr;
    QLineEdit* E_Search_ = nullptr;
    QTreeWidget* TW_Catalog_ = nullptr;
    QTextBrowser* P_Details_ = nullptr;
    std::optional<catalog::TCat_Node> details_;  // the access point P_Details_ shows
    QToolButton* Btn_Skipped_ = nullptr;
    QTreeWidget* TW_Skipped_ = nullptr;
    QPushButton* Btn_OK_ = nullptr;
    QPushButton* Btn_Cancel_ = nullptr;
    QPushButton* Btn_AddDevice_ = nullptr;
};

}  // namespace cfq::gui
