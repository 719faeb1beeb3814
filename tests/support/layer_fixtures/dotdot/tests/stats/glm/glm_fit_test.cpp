#include "../anova/anova_session.h"
