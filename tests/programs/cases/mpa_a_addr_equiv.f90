! Inside loops, a variable reached through a pointer and EQUIVALENCE
! partners are written under another name between a write and a read of
! the first name: every later read sees the other name's write.
program mpa_a_addr_equiv
  implicit none
  integer :: r(6)
  real :: s(4)
  call through_pointer(r)
  print '(6I6)', r
  call through_partner(r)
  print '(6I6)', r
  call real_partner(s)
  print '(4F8.2)', s
end program

subroutine through_pointer(r)
  integer :: r(6)
  integer, target :: t
  integer, pointer :: p
  integer :: i, u
  p => t
  do i = 1, 6
    t = i
    u = t
    p = 10 * i
    r(i) = u + t
  end do
end subroutine

subroutine through_partner(r)
  integer :: r(6)
  integer :: a, b, i, u
  equivalence (a, b)
  do i = 1, 6
    a = i
    u = a
    b = 100 + i
    r(i) = u * 1000 + a
  end do
end subroutine

subroutine real_partner(s)
  real :: s(4)
  real :: x, y(2)
  integer :: i
  equivalence (x, y(2))
  do i = 1, 4
    x = i
    y(1) = -1.0
    y(2) = x + 0.5
    s(i) = x
  end do
end subroutine
