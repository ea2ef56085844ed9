/*
 * Shows a long list with few cell nodes by keeping only those that overlap the window under the
 * container. reloadData measures the cells into running sums in positions_, which then serve
 * placing, hit tests and visibility. Each change of offset arrives through onScrolled at
 * showVisibleCells, which moves cells between cellsUsed_ and the reuse queue and asks the data
 * source for missing ones. Touches go through the base class, whose moved flag decides whether a
 * touch was a tap.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/input/Touch.h"

namespace eng {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new TableView();
    // The container's first onScrolled comes from this call, while the data source is still null,
    // so no cells are requested before reloadData.
    table->initWithViewSize(viewSize, container);
    table->setDataSource(dataSource);
    table->autorelease();
    table->reloadData();
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    ScrollView::initWithViewSize(viewSize, container);
    setDirection(ScrollViewDirection::VERTICAL);
    return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (fillOrder_ == order) return;
    fillOrder_ = order;
    reloadData();
}

void TableView::updateCellPositions() {
    const unsigned count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    // One entry more than there are cells: lengths 30, 50 and 20 give 0, 30, 80, 100, and no cells
    // give a single 0. Negative lengths count as zero, which keeps the sums sorted for
    // indexFromOffset.
    positions_.assign(count + 1, 0.0f);
    float at = 0;
    for (unsigned i = 0; i < count; ++i) {
        positions_[i] = at;
        const Size size = dataSource_->tableCellSizeForIndex(this, i);
        at += std::max(0.0f, horizontal() ? size.width : size.height);
    }
    positions_[count] = at;
}

void TableView::updateContentSize() {
    const float length = positions_.back();
    const Size& view = getViewSize();
    setContentSize(horizontal() ? Size(length, view.height) : Size(view.width, length));
    // Start at the first cell: the left end, or the top for a top-down column.
    if (horizontal()) {
        setContentOffset(Vec2(0, 0));
    } else {
        setContentOffset(Vec2(0, fillOrder_ == VerticalFillOrder::TOP_DOWN ? minContainerOffset().y : 0));
    }
}

Vec2 TableView::offsetFromIndex(unsigned idx) const {
    if (idx + 1 >= positions_.size()) return {};
    if (horizontal()) return Vec2(positions_[idx], 0);
    if (fillOrder_ == VerticalFillOrder::TOP_DOWN) {
        // Stacked down from the top: with lengths 30, 50 and 20, cell 0 sits at 100 - 30 = 70 and
        // cell 2 at 0.
        return Vec2(0, getContentSize().height - positions_[idx + 1]);
    }
    return Vec2(0, positions_[idx]);
}

unsigned TableView::indexFromOffset(Vec2 offset) const {
    const unsigned count = static_cast<unsigned>(positions_.size()) - 1;
    if (count == 0) return TableViewCell::kInvalidIndex;
    float along = horizontal() ? offset.x : offset.y;
    if (!horizontal() && fillOrder_ == VerticalFillOrder::TOP_DOWN) along = getContentSize().height - along;
    if (along < 0 || along >= positions_.back()) return TableViewCell::kInvalidIndex;
    // Finds the first boundary beyond the point; the cell is the one before it. With boundaries 0,
    // 30, 80, 100, a point at 30 belongs to cell 1, and a cell of zero length is never hit.
    auto it = std::upper_bound(positions_.begin(), positions_.end(), along);
    return static_cast<unsigned>(it - positions_.begin()) - 1;
}

void TableView::reloadData() {
    // Done before recycling, which forgets the touched cell without telling the delegate that the
    // highlight is gone.
    unhighlight();
    for (TableViewCell* cell : std::vector<TableViewCell*>(cellsUsed_)) recycle(cell);
    updateCellPositions();
    updateContentSize();  // shows the visible cells through onScrolled
    showVisibleCells();
}

TableViewCell* TableView::dequeueCell() {
    if (cellsFreed_.empty()) return nullptr;
    TableViewCell* cell = cellsFreed_.front().get();
    // Handed out like a new cell: the pool holds it until the table adds it again.
    cell->retain();
    cell->autorelease();
    cellsFreed_.pop_front();
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    for (TableViewCell* cell : cellsUsed_) {
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

void TableView::recycle(TableViewCell* cell) {
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    if (cell == touchedCell_) touchedCell_ = nullptr;
    // The queue takes its reference before the container gives up its own, so the cell survives
    // the move. The delegate is told earlier, while the cell still has its index and parent.
    cellsFreed_.emplace_back(cell);
    std::erase(cellsUsed_, cell);
    getContainer()->removeChild(cell, true);
    cell->reset();
}

void TableView::placeCell(TableViewCell* cell, unsigned idx) {
    cell->setAnchorPoint(Vec2());
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
    if (cell->getParent() != getContainer()) getContainer()->addChild(cell);
    cellsUsed_.push_back(cell);
}

void TableView::updateCellAtIndex(unsigned idx) {
    if (!dataSource_ || idx + 1 >= positions_.size()) return;
    // Recycled first, so the data source can get this same cell back from dequeueCell.
    if (TableViewCell* old = cellAtIndex(idx)) recycle(old);
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    if (cell) placeCell(cell, idx);
}

void TableView::showVisibleCells() {
    if (!dataSource_ || positions_.size() < 2) return;
    const unsigned count = static_cast<unsigned>(positions_.size()) - 1;
    // The visible stretch of the container along the scrolling axis.
    const Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    float from = horizontal() ? -offset.x : -offset.y;
    float to = from + (horizontal() ? view.width : view.height);
    if (!horizontal() && fillOrder_ == VerticalFillOrder::TOP_DOWN) {
        const float height = getContentSize().height;
        std::tie(from, to) = std::pair(height - to, height - from);
    }
    auto visible = [&](unsigned i) { return positions_[i + 1] > from && positions_[i] < to; };
    // Cells leaving the view are queued before new ones are requested, so they can be reused in
    // the same pass. The copy is needed because recycle erases from cellsUsed_.
    for (TableViewCell* cell : std::vector<TableViewCell*>(cellsUsed_)) {
        if (cell->getIdx() >= count || !visible(cell->getIdx())) recycle(cell);
    }
    for (unsigned i = 0; i < count; ++i) {
        if (visible(i) && !cellAtIndex(i)) updateCellAtIndex(i);
    }
}

void TableView::onScrolled() {
    showVisibleCells();
    ScrollView::onScrolled();
    // One object may serve as both delegates; the comparison spares it a second call.
    if (tableDelegate_ && tableDelegate_ != getDelegate()) tableDelegate_->scrollViewDidScroll(this);
}

void TableView::unhighlight() {
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, touchedCell_);
    touchedCell_ = nullptr;
}

bool TableView::ccTouchBegan(Touch* touch) {
    if (!ScrollView::ccTouchBegan(touch)) return false;
    const unsigned idx = indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
    touchedCell_ = idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx);
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_);
    return true;
}

void TableView::ccTouchMoved(Touch* touch) {
    ScrollView::ccTouchMoved(touch);
    if (isTouchMoved()) unhighlight();
}

void TableView::ccTouchEnded(Touch* touch) {
    TableViewCell* touched = touchedCell_;
    const bool tap = !isTouchMoved();
    ScrollView::ccTouchEnded(touch);
    if (!touched || !tap) return;
    // A finger can drift onto a neighbouring cell without passing the scroll threshold; then the
    // highlight goes but no tap is reported.
    const unsigned idx = indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
    unhighlight();
    if (idx == touched->getIdx() && tableDelegate_) tableDelegate_->tableCellTouched(this, touched);
}

void TableView::ccTouchCancelled(Touch* touch) {
    ScrollView::ccTouchCancelled(touch);
    unhighlight();
}

}  // namespace eng
