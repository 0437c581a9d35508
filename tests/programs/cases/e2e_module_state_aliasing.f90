! References the optimizer must not move across calls or stores: module
! variables a call changes, a module POINTER to them, a reversed pointer
! section and a scalar POINTER aliasing the array a loop reads.
module state_m
  implicit none
  integer :: counter = 0
  real, target :: table(50) = 0
  real, pointer :: cursor => null()
  type acc_t
    real :: total = 0
    integer :: hits = 0
  end type
  type(acc_t), save :: acc
contains
  subroutine bump(v)
    real, intent(in) :: v
    counter = counter + 1
    table(counter) = v * counter
    cursor => table(counter)
    acc%hits = acc%hits + 1
  end subroutine
  subroutine tally()
    acc%total = acc%total + cursor
  end subroutine
  real function peek()
    peek = table(counter)
  end function
end module state_m

program alias
  use state_m
  implicit none
  real, target :: a(10)
  real, pointer :: p(:), q
  real :: s, s2
  integer :: i, n, j
  s = 0; s2 = 0
  n = 10
  do i = 1, n
    call bump(1.5)
    s = s + table(counter)
    call tally()
    s2 = s2 + peek() * acc%hits
  end do
  print '(a, 2f10.2, i4)', 'module state:', s, s2, counter
  print '(a, f10.2, i4)', 'acc:', acc%total, acc%hits
  a = (/ (real(i), i = 1, 10) /)
  p => a(10:1:-1)
  do i = 1, 10
    a(i) = a(i) + p(i)
  end do
  print '(a, 10f6.1)', 'through reversed ptr:', a
  q => a(5)
  s = 0
  do i = 1, 10
    q = q + 1
    s = s + a(5)
  end do
  print '(a, 2f8.1)', 'scalar ptr alias:', s, a(5)
  a = 1
  do j = 1, 3
    do i = 2, 10
      a(i) = a(i - 1) + a(i)
    end do
  end do
  print '(a, 10f7.1)', 'recurrence:', a
  a = (/ (real(i), i = 1, 10) /)
  call shift_in_place(a, 9)
  print '(a, 10f6.1)', 'explicit-shape overlap:', a
  call twice(a(1:5), a(6:10))
  print '(a, 10f6.1)', 'disjoint halves:', a
  i = 0
  do while (next_val(i) < 30)
  end do
  print '(a, i4)', 'while with side effect:', i
contains
  subroutine shift_in_place(x, m)
    integer, intent(in) :: m
    real, intent(inout) :: x(m + 1)
    integer :: k
    do k = m + 1, 2, -1
      x(k) = x(k - 1)
    end do
  end subroutine
  subroutine twice(x, y)
    real, intent(inout) :: x(:), y(:)
    x = 2 * y
    y = y + x
  end subroutine
  integer function next_val(k)
    integer, intent(inout) :: k
    k = k + 7
    next_val = k
  end function
end program alias
