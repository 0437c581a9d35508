! IF-selects of REAL compares, each with a NaN, a smaller and a larger operand.
program t
real :: z, v(3), a, b, x
integer :: i, j
z = 0.0
v(1) = z/z; v(2) = 1.0; v(3) = 2.0
do i = 1, 3
do j = 1, 3
a = v(i); b = v(j)
x = 0.0; if (a < b) x = 1.0; write(*,'(f4.0)',advance='no') x
x = 0.0; if (a <= b) x = 1.0; write(*,'(f4.0)',advance='no') x
x = 0.0; if (a > b) x = 1.0; write(*,'(f4.0)',advance='no') x
x = 0.0; if (a >= b) x = 1.0; write(*,'(f4.0)',advance='no') x
x = 0.0; if (a == b) x = 1.0; write(*,'(f4.0)',advance='no') x
x = 0.0; if (a /= b) x = 1.0; write(*,'(f4.0)',advance='no') x
x = 0.0; if (.not. a < b) x = 1.0; write(*,'(f4.0)',advance='no') x
x = 0.0; if (.not. a <= b) x = 1.0; write(*,'(f4.0)',advance='no') x
x = 0.0; if (.not. a > b) x = 1.0; write(*,'(f4.0)',advance='no') x
x = 0.0; if (.not. a >= b) x = 1.0; write(*,'(f4.0)',advance='no') x
print *
end do
end do
end
