# The means doe_plot_macros_text_cube.ksx prints, computed with R.
yield <- c(54, 61, 51, 63, 56, 65, 52, 66)
temp <- c(150, 200, 150, 200, 150, 200, 150, 200)
catalyst <- factor(c("Fresh", "Fresh", "Aged", "Aged", "Fresh", "Fresh", "Aged", "Aged"))
time <- c(20, 20, 20, 20, 40, 40, 40, 40)
# Main effects: each factor's levels in sorted order.
for (f in list(temp, catalyst, time)) print(tapply(yield, f, mean))
# Interactions, the first factor's level changing slowest.
print(tapply(yield, list(temp, catalyst), mean))
print(tapply(yield, list(temp, time), mean))
print(tapply(yield, list(catalyst, time), mean))
# Cube: the corners in the order Temp, Catalyst, Time (the last changing fastest).
print(aggregate(yield, list(time = time, catalyst = catalyst, temp = temp), mean))
# Five factors in 16 runs: A to D in standard order, E = ABCD; the corners in standard order
# (A changing fastest) with the response at each.
d <- expand.grid(A = c(-1, 1), B = c(-1, 1), C = c(-1, 1), D = c(-1, 1))
d$E <- d$A * d$B * d$C * d$D
y <- c(10, 12, 15, 11, 9, 14, 13, 16, 12, 18, 17, 11, 10, 13, 15, 19)
corner <- with(d, (A > 0) + 2 * (B > 0) + 4 * (C > 0) + 8 * (D > 0) + 16 * (E > 0))
print(cbind(d, Y = y)[order(corner), ])
# A half fraction of three factors in 4 runs: C = AB.
h <- expand.grid(A = c(-1, 1), B = c(-1, 1))
h$C <- h$A * h$B
corner3 <- with(h, (A > 0) + 2 * (B > 0) + 4 * (C > 0))
print(cbind(h, Y = c(5, 7, 9, 4))[order(corner3), ])
# The general full factorial's three-level text factor (rows 1 and 8 "Mid").
cat3 <- factor(c("Mid", "Fresh", "Aged", "Aged", "Fresh", "Fresh", "Aged", "Mid"))
for (f in list(temp, cat3, time)) print(tapply(yield, f, mean))
print(tapply(yield, list(temp, cat3), mean))
print(tapply(yield, list(cat3, time), mean))
# Fitted means of the additive model, the levels in sorted order, the last factor fastest.
fit <- lm(yield ~ factor(temp) + cat3)
cells <- expand.grid(cat3 = levels(cat3), temp = c(150, 200))
print(cbind(cells, fit = predict(fit, cells)))
print(tapply(predict(fit, cells), cells$temp, mean))
print(tapply(predict(fit, cells), cells$cat3, mean))
