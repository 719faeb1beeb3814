# The values doe_custom_npk.out is checked against: R's npk data (a 2^3 experiment on peas),
# the factors N, P and K coded -1 and 1, the model with the main effects and 2-factor
# interactions (no blocks). The data lines of doe_custom_npk.lines are npk.txt. The main effects
# plot joins the means of N (52.07, 57.68) and of K (56.87, 52.88) about the mean 54.875.
d <- npk
for (v in c("N", "P", "K")) d[[v]] <- as.integer(d[[v]]) * 2 - 3
d$block <- as.integer(d$block)
write.table(d[, c("block", "N", "P", "K", "yield")], "npk.txt", row.names = FALSE, col.names = FALSE)
m <- lm(yield ~ (N + P + K)^2, data = d)
print(summary(m)$coef)  # effects are twice the coefficients
print(anova(m))         # main effects 292.89, 2-way interactions 54.90, residual 528.58
r <- rstandard(m)
print(r[abs(r) > 2])    # observation 9, 2.07
