/*
 * Checks a table view that makes cells only for the visible part of its content and recycles those
 * that scroll out. One fixture object serves as data source and delegate: it supplies the sizes
 * and count, counts how many cells it had to create, and logs the touched indexes. Each test
 * builds its table through the same helper, then moves the offset or sends touches and compares
 * the visible indexes, positions and counters.
 */
#include "engine/ui/TableView.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace {

using eng::Size;
using eng::TableView;
using eng::TableViewCell;
using eng::Vec2;

// Ten cells of 100 x 80; counts the cells it had to make.
struct Cards : eng::TableViewDataSource, eng::TableViewDelegate {
    Size cellSizeForTable(TableView*) override { return Size(100, 80); }
    // The index is ignored because the cells have no content of their own. A new cell is made only
    // when the reuse queue is empty, so the counter measures how well recycling works.
    TableViewCell* tableCellAtIndex(TableView* table, unsigned) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        return cell;
    }
    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    unsigned count = 10;
    int made = 0;
    std::vector<unsigned> touched;
};

class TableViewTest : public uitest::UiTest {
protected:
    TableView* table(eng::ScrollViewDirection direction, Size view) {
        TableView* t = TableView::create(&cards, view);
        t->setDirection(direction);
        t->setTableViewDelegate(&cards);
        // The fill order is set before reloadData so that the first layout already uses it.
        t->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        t->reloadData();
        scene->addChild(t);
        return t;
    }
    static std::vector<unsigned> visible(const TableView* t) {
        std::vector<unsigned> out;
        for (const TableViewCell* cell : t->getCellsUsed()) out.push_back(cell->getIdx());
        // Recycling can leave the used cells in any order, so they are sorted before comparing.
        std::sort(out.begin(), out.end());
        return out;
    }
    Cards cards;
};

TEST_F(TableViewTest, HorizontalTableShowsOnlyVisibleCellsAndReusesThem) {
    TableView* t = table(eng::ScrollViewDirection::HORIZONTAL, Size(250, 80));
    EXPECT_EQ(t->getContentSize(), Size(1000, 80));
    EXPECT_EQ(visible(t), (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(t->cellAtIndex(2)->getPosition(), Vec2(200, 0));
    const int madeAtStart = cards.made;
    // Moves in half-cell steps so that cells leave and enter one at a time. At -750 the view
    // covers 750 to 1000 of the content, which is cells 7, 8 and 9.
    for (float x = 0; x >= -750; x -= 50) t->setContentOffset(Vec2(x, 0));
    EXPECT_EQ(visible(t), (std::vector<unsigned>{7, 8, 9}));
    EXPECT_LE(cards.made, madeAtStart + 1);  // scrolling through all ten reuses the first cells
    t->setContentOffset(Vec2(-800, 0));      // two cells in view: the third waits in the queue
    EXPECT_EQ(visible(t), (std::vector<unsigned>{8, 9}));
    EXPECT_EQ(t->getReuseQueueSize(), 1u);

    // Shrinking the count checks that a reload drops cells whose index no longer exists, even
    // though the offset was beyond the new 200-wide content.
    cards.count = 2;
    t->reloadData();
    EXPECT_EQ(t->getContentSize(), Size(200, 80));
    EXPECT_EQ(visible(t), (std::vector<unsigned>{0, 1}));
}

TEST_F(TableViewTest, ReportsTheTouchedCellButNotAScroll) {
    TableView* t = table(eng::ScrollViewDirection::HORIZONTAL, Size(250, 80));
    t->setPosition(100, 300);
    // The table starts at x 100, so 250 on the screen is 150 in the table, inside cell 1 (100 to
    // 200). The two-unit shift before the release still counts as a tap.
    touches()->touchBegan(1, Vec2(100 + 150, 340));  // in cell 1
    touches()->touchEnded(1, Vec2(100 + 152, 340));
    EXPECT_EQ(cards.touched, (std::vector<unsigned>{1}));
    drag(Vec2(300, 340), Vec2(200, 340), 5);  // a drag is not a tap
    EXPECT_EQ(cards.touched.size(), 1u);
}

TEST_F(TableViewTest, VerticalFillOrderPlacesTheFirstCellAtTheTop) {
    TableView* t = table(eng::ScrollViewDirection::VERTICAL, Size(100, 200));
    EXPECT_EQ(t->getContentSize(), Size(100, 800));
    // The lowest offset is view height minus content height, 200 - 800 = -600, which shows content
    // from y 600 to 800.
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -600));  // scrolled to the top
    EXPECT_EQ(visible(t), (std::vector<unsigned>{0, 1, 2}));
    // With y growing upwards, top-down order puts cell 0 at (10 - 1 - 0) * 80 = 720. Cell 1 then
    // spans 640 to 720, which is why y 700 below maps to index 1.
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Vec2(0, 720));
    EXPECT_EQ(t->indexFromOffset(Vec2(10, 700)), 1u);
    t->setVerticalFillOrder(TableView::VerticalFillOrder::BOTTOM_UP);
    EXPECT_EQ(t->offsetFromIndex(0), Vec2(0, 0));
}

}  // namespace
