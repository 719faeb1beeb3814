# The values doe_custom_npk_blocks.out (and tests/sessions/doe_custom_npk_blocks.out) are checked
# against: R's npk data with its blocks named as the custom design's blocks column, the factors N,
# P and K coded -1 and 1, the model with the blocks and every factorial term (N:P:K is confounded
# with the blocks, so it drops out). Block coefficients are those of sum-to-zero contrasts.
d <- npk
for (v in c("N", "P", "K")) d[[v]] <- as.integer(d[[v]]) * 2 - 3
options(contrasts = c("contr.sum", "contr.poly"))
m <- lm(yield ~ block + (N + P + K)^2, data = d)
print(coef(summary(m)))  # constant 54.875 (SE 0.8021); blocks -0.850 2.575 5.900 -4.750 -4.350
                         # (SE 1.7935); N 2.8083, P -0.5917, K -1.9917, NP -0.9417, NK -1.175,
                         # PK 0.1417; effects are twice the coefficients
print(anova(aov(yield ~ block + N * P * K, data = d)))
# blocks 343.295 (5 df), N 189.2817, P 8.4017, K 95.2017 (main effects 292.885), N:P 21.2817,
# N:K 33.135, P:K 0.4817 (2-way interactions 54.898), residual 185.2867 (12 df, MS 15.44)
