! Calls of procedures holding DO loops, expanded inline: the copies' loops
! become loops of the caller (the unrolling messages name the callees'
! lines), inside a loop of the caller, twice in one loop, nested, and in
! a caller without loops of its own.
program inline_callee_loops
  implicit none
  real(8) :: a(100), b(100), s, t
  integer :: i, j, m(3, 4)
  do i = 1, 100
    a(i) = 0.25d0 * i
    b(i) = 1.0d0 / i
  end do
  s = 0.0d0
  t = 0.0d0
  do j = 1, 5
    call acc(s, a, 100)
    call acc(t, b, 100 - j)
  end do
  print '(2f16.6)', s, t
  call fill(m)
  print '(12i4)', m
  print '(f16.6)', dot(a, b, 37) + dot(b, b, 3)
  call later(s)
  print '(f16.6)', s
contains
  subroutine acc(x, v, n)
    real(8), intent(inout) :: x
    real(8), intent(in) :: v(n)
    integer, intent(in) :: n
    integer :: k
    do k = 1, n
      x = x + v(k) * 2.0d0
    end do
  end subroutine
  subroutine fill(p)
    integer, intent(out) :: p(3, 4)
    integer :: r, c
    do c = 1, 4
      do r = 1, 3
        p(r, c) = 10 * r + c
      end do
    end do
  end subroutine
  real(8) function dot(x, y, n)
    real(8), intent(in) :: x(*), y(*)
    integer, intent(in) :: n
    integer :: k
    dot = 0.0d0
    do k = 1, n
      dot = dot + x(k) * y(k)
    end do
  end function
end program
subroutine later(x)
  implicit none
  real(8), intent(inout) :: x
  integer :: k
  do k = 1, 4
    x = x * 0.5d0 + k
  end do
end subroutine
