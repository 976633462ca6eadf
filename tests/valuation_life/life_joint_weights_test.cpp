// A single life case does not keep the joint annuitant's weights up to date: when it
// turns joint, they must be those of the joint annuitant as the case now stands.
#include <gtest/gtest.h>

#include "life_fixture.h"
#include "pensiro/calc_messages.h"

namespace orv::valuation::testing {
namespace {

TEST(JointWeights, ASingleCaseEditedThenMadeJointValuesAsAFreshJointCase) {
  Session edited(SingleLife);
  ASSERT_EQ(edited.commit(UM_CV_JOINT_BIRTH, "1/7/1960"), CvResult::Accepted);
  ASSERT_EQ(edited.choose(cvid::JointSex, Male), CvResult::Accepted);
  ASSERT_EQ(edited.choose(cvid::FracMethod, ConstantForce), CvResult::Accepted);
  ASSERT_EQ(edited.commit(UM_CV_INTEREST, "5.5"), CvResult::Accepted);
  ASSERT_EQ(edited.choose(cvid::Type, JointLife), CvResult::Accepted);

  Session fresh(JointLife, [](CvDialogData &d) {
    d.dateJointBirth = makeDate(1960, 7, 1);
    d.usJointSex = Male;
    d.usFracMethod = ConstantForce;
    std::strcpy(d.szInterestRate, "5.5");
    d.dInterest = 5.5;
  });
  const ValuationCase &a = edited.vc(), &b = fresh.vc();
  ASSERT_EQ(a.lPayments, b.lPayments);
  ASSERT_EQ(a.pdSurvJoint.size(), b.pdSurvJoint.size());
  for (std::size_t k = 0; k < a.pdSurvJoint.size(); ++k) ASSERT_DOUBLE_EQ(a.pdSurvJoint[k], b.pdSurvJoint[k]) << k;
  EXPECT_DOUBLE_EQ(a.dJointReach, b.dJointReach);
  EXPECT_GT(a.dJointBoth, 0);
  EXPECT_STREQ(a.szPresentValue, b.szPresentValue);
}

}  // namespace
}  // namespace orv::valuation::testing
