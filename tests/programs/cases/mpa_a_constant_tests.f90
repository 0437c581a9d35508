! Tests of a variable that holds a constant on every path reaching them,
! tests where the paths disagree, and one whose variable a call changes.
subroutine same_side(flag, r)
  integer :: flag, r, v
  if (flag > 0) then
    v = 3
  else
    v = 4
  end if
  if (v < 5) then
    r = 10
  else
    r = 20
  end if
end subroutine

subroutine both_sides(flag, r)
  integer :: flag, r, v
  if (flag > 0) then
    v = 3
  else
    v = 7
  end if
  if (v < 5) then
    r = 10
  else
    r = 20
  end if
end subroutine

subroutine flags(x, r)
  real :: x
  integer :: r
  logical :: f, g
  if (x > 0.0) then
    f = .true.
    g = .true.
  else
    f = .true.
    g = .false.
  end if
  r = 0
  if (f) r = r + 1
  if (.not. g) r = r + 10
end subroutine

subroutine set_nine(v)
  integer :: v
  v = 9
end subroutine

subroutine via_call(r)
  integer :: r, v
  v = 3
  call set_nine(v)
  if (v < 5) then
    r = 10
  else
    r = 20
  end if
end subroutine

subroutine in_loop(n, r)
  integer :: i, n, r, v
  v = 1
  r = 0
  do i = 1, n
    if (v == 1) r = r + i
    if (i > 3) v = 2
  end do
end subroutine

subroutine kept_zero(a, n)
  integer :: i, n, k
  real :: a(n)
  k = 0
  do i = 1, n
    a(i) = a(i) + real(k)
    k = 0
  end do
end subroutine

program constant_tests
  implicit none
  integer :: r1, r2, r3, r4
  real :: a(5)
  call same_side(1, r1)
  call same_side(-1, r2)
  call both_sides(1, r3)
  call both_sides(-1, r4)
  write (*, '(4i4)') r1, r2, r3, r4
  call in_loop(6, r1)
  call via_call(r2)
  write (*, '(2i4)') r1, r2
  call flags(1.0, r1)
  call flags(-1.0, r2)
  write (*, '(2i4)') r1, r2
  a = 1.5
  call kept_zero(a, 5)
  write (*, '(5f5.1)') a
end program
