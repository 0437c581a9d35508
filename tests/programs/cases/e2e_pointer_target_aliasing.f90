module pool_m
  implicit none
  real, target, save :: pool(64)
  real, pointer :: view(:) => null()
  integer :: ncall = 0
contains
  subroutine bump(k)
    integer, intent(in) :: k
    view(k) = view(k) + 100.0
    ncall = ncall + 1
  end subroutine bump
  integer function counted(x)
    real, intent(in) :: x
    ncall = ncall + 1
    counted = int(x)
  end function counted
end module pool_m

program aliasing
  use pool_m
  implicit none
  real, target :: a(12), m(4, 4)
  real, pointer :: p(:), q(:), d(:), col(:)
  real :: s, e1(6), e2(3)
  integer :: i, total
  equivalence (e1(2), e2(1))
  a = (/ (real(i), i = 1, 12) /)
  p => a(2:12)
  do i = 1, 11
    a(i) = p(i) + 0.5
  end do
  write (*, '(12f6.1)') a
  a = (/ (real(i), i = 1, 12) /)
  p => a(1:11)
  q => a(2:12)
  q = p * 2.0
  write (*, '(12f6.1)') a
  a = (/ (real(i), i = 1, 12) /)
  p => a(12:1:-1)
  a = p + a
  write (*, '(12f6.1)') a
  a = (/ (real(i), i = 1, 12) /)
  p => a(::2)
  q => a(2::2)
  p = q
  q = p * 10.0
  write (*, '(12f6.1)') a
  ! pointer into array changed within a loop
  forall (i = 1:4) m(:, i) = real(i) + real((/ 1, 2, 3, 4 /))/10.0
  s = 0.0
  do i = 1, 4
    col => m(:, i)
    m(i, :) = m(i, :) * 2.0
    s = s + sum(col)
  end do
  write (*, '(a, f10.3)') 'col sums:', s
  write (*, '(4f7.2)') m
  d => null()
  write (*, '(a, l2)') 'null:', associated(d)
  ! module pointer into module array touched by a call in the loop
  pool = 1.0
  view => pool(10:40:3)
  total = 0
  do i = 1, size(view)
    call bump(i)
    total = total + int(pool(10 + 3*(i-1)))
  end do
  write (*, '(a, i6, i4, f8.1)') 'module view:', total, ncall, sum(pool)
  ! function with side effect in expression
  ncall = 0
  total = counted(2.5) + counted(3.5) * counted(1.5)
  write (*, '(a, 2i4)') 'side effects:', total, ncall
  ! equivalence overlap
  e1 = (/ 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 /)
  e2(2) = -1.0
  do i = 1, 3
    e1(i + 1) = e1(i + 1) + e2(i)
  end do
  write (*, '(6f6.1)') e1
  ! target dummy association
  a = (/ (real(i), i = 1, 12) /)
  call shift_through(a)
  write (*, '(12f6.1)') a
contains
  subroutine shift_through(x)
    real, intent(inout), target :: x(:)
    real, pointer :: z(:)
    z => x(3:8)
    z = z(6:1:-1)
  end subroutine shift_through
end program aliasing
