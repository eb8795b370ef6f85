#pragma once
// A list's content (views/lists) as the frame's page. A list view's makePage is then one line:
//     std::unique_ptr<TListPage> makePage(_Competition* pComp, int) override {
//         return makeContentPage<lists::JuryListContent>(pComp);   // null competition: empty page
//     }
// The content takes the competition's lock when it is made and lets go of it when the page is dropped.
#include <memory>
#include <utility>
#include <vector>

#include "views/lists/listcontent.h"
#include "views/qt/listview.h"

class TListContentPage : public TListPage {
  public:
    explicit TListContentPage(std::unique_ptr<lists::ListContent> content);
    const std::vector<TListStep>& steps() const override { return steps_; }
    const lists::ListContent& content() const { return *content_; }

  private:
    std::unique_ptr<lists::ListContent> content_;
    std::vector<TListStep> steps_;
};

// The page of a content made on the competition and the further arguments, or null for a competition
// the lists do not show (null, or of an unknown kind).
template <class Content, class... Args>
std::unique_ptr<TListPage> makeContentPage(_Competition* pComp, Args&&... args) {
    if (!lists::isListableCompetition(pComp)) {
        return nullptr;
    }
    return std::make_unique<TListContentPage>(std::make_unique<Content>(pComp, std::forward<Args>(args)...));
}
