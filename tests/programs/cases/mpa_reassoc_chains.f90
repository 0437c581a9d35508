! Long sums and products in loops, regrouped under -zmpa=vv10000 with
! -Keval: INTEGER results are exact in any order, the REAL values here
! are small multiples of 1/4, whose sums are exact too.
module reassoc_data
  implicit none
  integer, parameter :: n = 12
  integer :: ia(n), ib(n), ic(n), id(n)
  integer(8) :: la(n), lb(n)
  integer(2) :: sa(n), sb(n)
  real :: ra(n), rb(n), rc(n)
  real(8) :: da(n), db(n)
end module

subroutine integer_sums(x, k, m)
  use reassoc_data
  integer :: x(n), k, m, i
  do i = 1, n
    x(i) = ia(i) + k + ib(i) + 3 + ic(i) + id(i) + m
  end do
end subroutine

subroutine integer_products(x, k)
  use reassoc_data
  integer :: x(n), k, i
  do i = 1, n
    x(i) = ia(i) * k * ib(i) * 2 * ic(i)
  end do
end subroutine

subroutine mixed_chains(x, y, k)
  use reassoc_data
  integer :: x(n), y(n), k, i, j
  do j = 1, 2
    do i = 1, n
      x(i) = (ia(i) - ib(i)) + ic(i) + id(i) + k
      y(i) = ia(i) * ib(i) + ic(i) * id(i) + ia(i) + j
    end do
  end do
end subroutine

subroutine wide_and_narrow(l, s)
  use reassoc_data
  integer(8) :: l(n)
  integer(2) :: s(n)
  integer :: i
  do i = 1, n
    l(i) = la(i) + lb(i) + la(i) * 3_8 + 2147483647_8 + lb(i)
    s(i) = sa(i) + sb(i) + 7_2 + sa(i) + sb(i)
  end do
end subroutine

subroutine real_sums(r, d)
  use reassoc_data
  real :: r(n)
  real(8) :: d(n)
  integer :: i
  do i = 1, n
    r(i) = ra(i) + rb(i) + 0.5 + rc(i) + ra(i)
    d(i) = da(i) * 2.0d0 * db(i) * 0.5d0
  end do
end subroutine

! The running sum is defined in the loop: its chain is not regrouped.
subroutine accumulate(t, u)
  use reassoc_data
  integer :: t, u, i
  t = 0
  u = 1
  do i = 1, n
    t = t + ia(i) + ib(i) + ic(i)
    u = mod(u * ia(i) * 3 + ib(i), 1000003)
  end do
end subroutine

integer function twice(v)
  integer :: v
  twice = 2 * v
  v = v + 1
end function

! A call inside the chain changes a variable the chain reads.
subroutine call_inside(x, k)
  use reassoc_data
  integer :: x(n), k, i
  integer, external :: twice
  do i = 1, n
    x(i) = k + ia(i) + twice(k) + k + ib(i)
  end do
end subroutine

program reassoc_chains
  use reassoc_data
  implicit none
  integer :: x(n), y(n), i, t, u, k
  integer(8) :: l(n)
  integer(2) :: s(n)
  real :: r(n)
  real(8) :: d(n)
  do i = 1, n
    ia(i) = 3 * i - 7
    ib(i) = 100 - i * i
    ic(i) = 2 ** mod(i, 9)
    id(i) = -5 * i
    la(i) = 1000000007_8 * i
    lb(i) = -123456789012_8 + i
    sa(i) = int(1000 * i, 2)
    sb(i) = int(-300 * i + 7, 2)
    ra(i) = 0.25 * i
    rb(i) = 1.5 - 0.75 * i
    rc(i) = 64.0 * mod(i, 3)
    da(i) = 1.25d0 * i
    db(i) = 4.0d0 - i
  end do
  call integer_sums(x, 11, -4)
  print '(12i8)', x
  call integer_products(x, -3)
  print '(12i8)', x
  call mixed_chains(x, y, 5)
  print '(12i8)', x
  print '(12i8)', y
  call wide_and_narrow(l, s)
  print '(4i22)', l
  print '(12i7)', s
  call real_sums(r, d)
  print '(6f12.4)', r
  print '(6f12.4)', d
  call accumulate(t, u)
  print '(2i12)', t, u
  k = 4
  call call_inside(x, k)
  print '(12i8)', x
  print '(i8)', k
end program
