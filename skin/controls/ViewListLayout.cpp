/*
 * Computes which items of a fixed-height list are in view and where scrolling and keys lead.
 * Arrange must run after a change of size, count or item height, since the other methods read its
 * results. Several of them only return a proposed index, which the caller clamps and stores in
 * firstVisible itself.
 */
#include "ViewListLayout.h"
#include <algorithm>

void ViewListLayout::Arrange()
{
    innerWidth = std::max(0, clientWidth - 2 * margin);
    innerHeight = std::max(0, clientHeight - 2 * margin);
    const int step = std::max(1, itemHeight);
    // The product is taken in 64 bits so that a large count cannot overflow. The bar costs width
    // but no height, so showing it never changes this answer.
    barShown = static_cast<long long>(step) * count > innerHeight;
    if (barShown) innerWidth = std::max(0, innerWidth - barWidth);
    // A window lower than one item still counts as a page of 1, which keeps paging moving.
    page = std::max(1, innerHeight / step);
    firstVisible = barShown ? ClampFirst(firstVisible) : 0;
}

int ViewListLayout::MaxFirst() const { return barShown ? std::max(0, count - page) : 0; }

int ViewListLayout::ClampFirst(int first) const { return std::max(0, std::min(first, MaxFirst())); }

bool ViewListLayout::IsVisible(int index) const
{
    if (index < 0 || index >= count) return false;
    return !barShown || (index >= firstVisible && index < firstVisible + page);
}

int ViewListLayout::FirstToShow(int index) const
{
    if (index < 0 || index >= count || !barShown || IsVisible(index)) return -1;
    // An item above the view becomes the first, one below becomes the last: with first 0 and page
    // 5, index 7 gives 3.
    return index < firstVisible ? index : index + 1 - page;
}

int ViewListLayout::FirstKeeping(int selection) const
{
    // Only a selection at or beyond the page's lower end moves the view; one scrolled off above is
    // left there.
    if (!barShown || selection < firstVisible + page || selection >= count) return firstVisible;
    return ClampFirst(selection + 1 - page);
}

int ViewListLayout::HitTest(POINT pt) const
{
    if (pt.x < margin || pt.x >= margin + innerWidth || pt.y < margin || pt.y >= margin + innerHeight) return -1;
    const int index = firstVisible + (pt.y - margin) / std::max(1, itemHeight);
    // In an empty list count - 1 is -1, so the result still means no item.
    return std::min(index, count - 1);
}

RECT ViewListLayout::ItemRect(int index) const
{
    const int top = ItemTop(index);
    return RECT{margin, top, margin + innerWidth, top + itemHeight};
}

int ViewListLayout::ScrollTarget(int code, int sentPos) const
{
    switch (code) {
    case SB_LINEUP: return sentPos - 1;
    case SB_LINEDOWN: return sentPos + 1;
    case SB_PAGEUP: return firstVisible - page;
    case SB_PAGEDOWN: return firstVisible + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return count - page;
    default: return sentPos;
    }
}

int ViewListLayout::KeyTarget(UINT vk, int selection) const
{
    if (count <= 0) return -1;
    // A page step keeps one item of the old page in view, but always moves.
    const int pageStep = std::max(1, page - 1);
    long long target;
    switch (vk) {
    case VK_PRIOR: target = static_cast<long long>(selection) - pageStep; break;
    case VK_NEXT: target = static_cast<long long>(selection) + pageStep; break;
    case VK_UP: target = static_cast<long long>(selection) - 1; break;
    case VK_DOWN: target = static_cast<long long>(selection) + 1; break;
    default: return -1;
    }
    // With 10 items, page 5 and selection 8, Page Down aims at 12 and lands on 9. From -1, Up and
    // Down both give 0.
    return static_cast<int>(std::max(0LL, std::min<long long>(target, count - 1)));
}
