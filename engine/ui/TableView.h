#pragma once

#include <deque>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"

namespace eng {

class TableView;

// A row (or column) of a table view, reused for other indices as it scrolls.
class TableViewCell : public Node {
public:
    static constexpr unsigned kInvalidIndex = ~0u;

    ENG_CREATE_FUNC(TableViewCell)
    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    // Forgets its index before it is queued for reuse.
    void reset() { idx_ = kInvalidIndex; }

private:
    unsigned idx_ = kInvalidIndex;
};

// Supplies the cells. Sizes may differ per index; by default every cell has
// cellSizeForTable.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size cellSizeForTable(TableView*) { return {}; }
    virtual Size tableCellSizeForIndex(TableView* table, unsigned) { return cellSizeForTable(table); }
    // A cell for the index: table->dequeueCell() when one is free, else a new one.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

// Told about cells; every operation has an empty default.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView*, TableViewCell*) {}
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

// A scroll view of cells laid out in a row (horizontal) or a column
// (vertical). Only the cells in view exist; the others wait in a reuse queue.
// A tap (a touch that did not scroll) on a cell reports that cell.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN = 0, BOTTOM_UP = 1 };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setTableViewDelegate(TableViewDelegate* delegate) { tableDelegate_ = delegate; }
    TableViewDelegate* getTableViewDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again for the count, the sizes and the visible cells.
    void reloadData();
    // A cell waiting for reuse, or null.
    TableViewCell* dequeueCell();
    // The visible cell at the index, or null.
    TableViewCell* cellAtIndex(unsigned idx) const;
    void updateCellAtIndex(unsigned idx);
    const std::vector<TableViewCell*>& getCellsUsed() const { return cellsUsed_; }
    size_t getReuseQueueSize() const { return cellsFreed_.size(); }
    // Lower-left corner of a cell in the container.
    Vec2 offsetFromIndex(unsigned idx) const;
    // The cell index under a container point, or TableViewCell::kInvalidIndex.
    unsigned indexFromOffset(Vec2 offset) const;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

protected:
    void onScrolled() override;

private:
    TableView() = default;
    bool horizontal() const { return getDirection() == ScrollViewDirection::HORIZONTAL; }
    void updateCellPositions();
    void updateContentSize();
    void showVisibleCells();
    void recycle(TableViewCell* cell);
    void placeCell(TableViewCell* cell, unsigned idx);
    void unhighlight();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> positions_;           // start of every cell along the scrolling axis, plus the end
    std::vector<TableViewCell*> cellsUsed_;  // children of the container
    std::deque<RefPtr<TableViewCell>> cellsFreed_;
    TableViewCell* touchedCell_ = nullptr;
};

}  // namespace eng
