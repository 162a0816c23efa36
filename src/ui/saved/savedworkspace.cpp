/*
 * Shows the model's saved palettes as a scrolling list with row widgets just for the palettes in
 * view. Model changes, scrolling, resizing and font or style changes all end in relayout, which
 * shows either the empty state or the rows and then emits rowsChanged. showRows sets the scroll
 * range, works out the visible indexes and places each row at its index times the pitch, less the
 * scroll offset. Row widgets move between m_visible, keyed by palette id, and m_spare, the hidden
 * ones waiting for reuse. paintEvent draws the dividers from the same range and pitch.
 */
#include "ui/saved/savedworkspace.h"

#include "model/huewickmodel.h"
#include "ui/saved/colorstrip.h"
#include "ui/saved/savedpaletterow.h"
#include "ui/widgets/decorative.h"
#include "ui/widgets/scrollsetup.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace huewick {

namespace {
constexpr int kEmptyMinimumHeight = 390;
constexpr int kHintWidth = 260;
constexpr int kDivider = 1;
} // namespace

SavedWorkspace::SavedWorkspace(HuewickModel* model, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model) {
    setObjectName(QStringLiteral("SavedWorkspace"));
    ui::setUpScrollArea(this);
    // A row the keyboard reaches from outside (Shift+Tab from the footer) comes into view whole.
    ui::revealKeyboardFocus(this, [this](QWidget* focused) {
        for (const auto& [id, row] : m_visible)
            if (row->isAncestorOf(focused)) {
                ensureIndexVisible(indexOf(id));
                // Stop here: scrolling runs relayout, which replaces m_visible under this loop.
                break;
            }
    });

    m_empty = new QWidget(viewport());
    m_empty->setObjectName(QStringLiteral("savedEmptyState"));
    auto* layout = new QVBoxLayout(m_empty);
    layout->setContentsMargins(ui::kPanelInset, 0, ui::kPanelInset, 0);
    layout->setSpacing(10);
    layout->addStretch(1);
    auto* symbol = new ui::TextLabel(QString(), m_empty);
    symbol->setSymbol(QStringLiteral("square.stack.3d.up.slash"));
    symbol->setFont(ui::font(28, QFont::Light));
    symbol->setLevel(ui::Level::tertiary);
    symbol->setObjectName(QStringLiteral("emptySymbol"));
    ui::makeDecorative(symbol); // the title beside it says it
    auto* title = new ui::TextLabel(QStringLiteral("No saved palettes"), m_empty);
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setFont(ui::font(15, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    auto* hint = new ui::TextLabel(
        QStringLiteral("Save + Install keeps the current system here and adds it to System Colors."),
        m_empty);
    hint->setObjectName(QStringLiteral("emptyHint"));
    hint->setFont(ui::font(11));
    hint->setLevel(ui::Level::secondary);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    hint->setFixedWidth(kHintWidth); // lines of at most 260 wide, centred
    hint->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(hint, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(model, &HuewickModel::savedPalettesChanged, this, &SavedWorkspace::relayout);
    connect(model, &HuewickModel::colorVisionChanged, this, &SavedWorkspace::relayout);
    relayout();
}

// Measured from a row that is never shown, then cached; 0 means not measured yet, and changeEvent
// sets it back to 0.
int SavedWorkspace::rowHeight() const {
    if (m_rowHeight == 0) {
        // Every row is one line of name, one of date, the buttons and the strip: one height.
        SavedPaletteRow probe(nullptr, nullptr, nullptr);
        probe.ensurePolished();
        m_rowHeight = probe.sizeHint().height();
    }
    return m_rowHeight;
}

int SavedWorkspace::pitch() const {
    return rowHeight() + kDivider;
}

SavedWorkspace::Range SavedWorkspace::visibleRange() const {
    const int count = int(m_model->savedPalettes().size());
    if (count == 0)
        return {};
    const int offset = verticalScrollBar()->value();
    const int first = std::clamp(offset / pitch(), 0, count - 1);
    // The last pixel in view decides: with a pitch of 81, an offset of 100 and a height of 300,
    // first is 100 / 81 = 1 and last is 399 / 81 = 4, so the range is 1 up to 5. A viewport
    // without height counts as one pixel and still yields a row.
    const int last = std::clamp((offset + std::max(viewport()->height(), 1) - 1) / pitch(), first, count - 1);
    return {first, last + 1};
}

int SavedWorkspace::indexOf(const Uuid& id) const {
    const auto& palettes = m_model->savedPalettes();
    for (std::size_t i = 0; i < palettes.size(); ++i)
        if (palettes[i].id == id)
            return int(i);
    return -1;
}

// Reuses a hidden row before making one. A reused row still holds its former palette until
// setSavedPalette runs. The viewport is the parent and owns the rows; the vectors just point to
// them.
SavedPaletteRow* SavedWorkspace::takeRow() {
    if (!m_spare.empty()) {
        SavedPaletteRow* row = m_spare.back();
        m_spare.pop_back();
        return row;
    }
    // Each action gets the palette the row shows, so a reused row acts on what the user sees.
    return new SavedPaletteRow(
        [model = m_model](const SavedPalette& palette) { model->use(palette); },
        [model = m_model](const SavedPalette& palette) { model->install(palette); },
        [model = m_model](const SavedPalette& palette) { model->deletePalette(palette); }, viewport());
}

void SavedWorkspace::releaseRows(const std::vector<std::pair<Uuid, SavedPaletteRow*>>& rows) {
    for (const auto& [id, row] : rows) {
        if (row->isAncestorOf(QApplication::focusWidget()))
            setFocus(); // keep the keyboard inside the workspace when a focused row leaves
        row->hide();
        // Kept, not deleted: this may be the row whose button click led here through the model,
        // and its handler still has to return.
        m_spare.push_back(row);
    }
}

void SavedWorkspace::showEmptyState() {
    releaseRows(std::exchange(m_visible, {}));
    const int viewHeight = viewport()->height();
    const int height = std::max(kEmptyMinimumHeight, viewHeight);
    QScrollBar* bar = verticalScrollBar();
    // With a view of 300 the page is 390 high and scrolls by 90; from 390 up it fills the view and
    // nothing scrolls.
    bar->setRange(0, std::max(0, height - viewHeight));
    bar->setPageStep(viewHeight);
    m_empty->setGeometry(0, -bar->value(), viewport()->width(), height);
    m_empty->show();
}

void SavedWorkspace::showRows() {
    m_empty->hide();
    const auto& palettes = m_model->savedPalettes();
    const int viewHeight = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    const int total = int(palettes.size()) * pitch(); // each row is followed by its divider, the last too
    // Must come before visibleRange: a shorter list lowers the maximum, and the bar pulls its
    // value back into range, which visibleRange and the row positions then read.
    bar->setRange(0, std::max(0, total - viewHeight));
    bar->setPageStep(viewHeight);
    bar->setSingleStep(pitch() / 3);
    const Range range = visibleRange();

    // Keep the rows whose palette stays in view; release the others.
    std::vector<std::pair<Uuid, SavedPaletteRow*>> kept;
    auto findIn = [](auto& list, const Uuid& id) {
        return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == id; });
    };
    // Moves the rows that stay into kept, which leaves the departing ones in m_visible. Scrolling
    // from palettes 0-3 to 1-4 keeps the widgets of 1, 2 and 3, with any focus in them, and frees
    // that of 0 for palette 4.
    for (int i = range.first; i < range.end; ++i) {
        auto it = findIn(m_visible, palettes[std::size_t(i)].id);
        if (it != m_visible.end()) {
            kept.push_back(*it);
            m_visible.erase(it);
        }
    }
    releaseRows(std::exchange(m_visible, std::move(kept)));

    const int offset = bar->value();
    for (int i = range.first; i < range.end; ++i) {
        const SavedPalette& palette = palettes[std::size_t(i)];
        auto it = findIn(m_visible, palette.id);
        SavedPaletteRow* row = it != m_visible.end() ? it->second : nullptr;
        if (!row) {
            row = takeRow();
            m_visible.emplace_back(palette.id, row);
        }
        row->setSavedPalette(palette);
        // Comes after setSavedPalette, which may have set the palette's own colours, and runs on
        // every pass, because a change of colour vision leaves the palette equal.
        row->setStripColors(m_model->shownColors(palette.colors.toVector(ui::ColorStrip::kMaxBlocks)));
        row->setGeometry(0, i * pitch() - offset, viewport()->width(), rowHeight());
        row->show();
    }
}

void SavedWorkspace::relayout() {
    // setRange can move the scroll value, which comes back here through scrollContentsBy; the
    // nested call is dropped and the outer one goes on with the value the bar now has.
    if (m_relayingOut)
        return;
    m_relayingOut = true;
    if (m_model->savedPalettes().empty())
        showEmptyState();
    else
        showRows();
    m_relayingOut = false;
    viewport()->update();
    // Sent on each full pass, even when the same rows stay in view.
    emit rowsChanged();
}

std::vector<SavedPaletteRow*> SavedWorkspace::visibleRows() const {
    std::vector<SavedPaletteRow*> rows;
    for (const auto& [id, row] : m_visible)
        rows.push_back(row);
    // New rows are appended to m_visible, so after scrolling up its order is not the one on
    // screen.
    std::sort(rows.begin(), rows.end(),
              [](SavedPaletteRow* a, SavedPaletteRow* b) { return a->y() < b->y(); });
    return rows;
}

QList<QWidget*> SavedWorkspace::focusChain() const {
    QList<QWidget*> chain;
    for (SavedPaletteRow* row : visibleRows())
        chain += row->focusChain();
    return chain;
}

void SavedWorkspace::ensureIndexVisible(int index) {
    const int top = index * pitch();
    const int bottom = top + rowHeight();
    QScrollBar* bar = verticalScrollBar();
    // Scrolls no further than needed. With a row height of 80 and a pitch of 81, index 4 spans 324
    // to 404; in a view of 300 at value 0 the bar moves to 104.
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

// Lets Qt move the focus first, then brings the row that received it into view, as Tab can land in
// a row cut off at the edge.
bool SavedWorkspace::focusNextPrevChild(bool next) {
    const bool moved = QAbstractScrollArea::focusNextPrevChild(next);
    QWidget* focus = QApplication::focusWidget();
    for (const auto& [id, row] : m_visible)
        if (row->isAncestorOf(focus)) {
            ensureIndexVisible(indexOf(id));
            break;
        }
    return moved;
}

void SavedWorkspace::paintEvent(QPaintEvent*) {
    // The divider under each row in view.
    QPainter painter(viewport());
    const QColor line = ui::separatorColor(palette());
    const int offset = verticalScrollBar()->value();
    // The inset is on the leading side, so in right-to-left layouts the line starts at 0 and stops
    // short of the right edge.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int width = viewport()->width() - ui::kPanelInset;
    const Range range = visibleRange();
    for (int i = range.first; i < range.end; ++i)
        painter.fillRect(
            QRect(rtl ? 0 : ui::kPanelInset, i * pitch() + rowHeight() - offset, width, kDivider), line);
}

void SavedWorkspace::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// Rows are placed from the scroll bar's value, so the deltas are not needed.
void SavedWorkspace::scrollContentsBy(int, int) {
    relayout();
}

void SavedWorkspace::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_rowHeight = 0;
        relayout();
    }
    QAbstractScrollArea::changeEvent(event);
}

} // namespace huewick
