! Non-contiguous sections of CHARACTER and derived type as actuals of
! explicit-shape and assumed-size dummies: copied in before the call and
! back after it; also a POINTER result's CHARACTER target.
module s2m
  implicit none
  type point
    integer :: i
    real :: x
    character(len=4) :: tag
  end type point
contains
  function names(n) result(r)
    integer, intent(in) :: n
    character(len=n), pointer :: r(:)
    integer :: k
    allocate (r(3))
    do k = 1, 3
      r(k) = repeat(achar(iachar('p') + k - 1), n)
    end do
  end function names
end module s2m

program section_copies
  use s2m
  implicit none
  character(len=3) :: c(6)
  character(len=2) :: g(3, 4)
  type(point) :: v(6), m(2, 3)
  character(len=4), pointer :: q(:)
  integer :: k, j
  do k = 1, 6
    c(k) = achar(iachar('a') + k - 1) // 'xy'
    v(k) = point(k, real(k) / 2, achar(iachar('A') + k - 1) // '...')
  end do
  do j = 1, 4
    do k = 1, 3
      g(k, j) = achar(iachar('0') + k) // achar(iachar('0') + j)
    end do
  end do
  do j = 1, 3
    do k = 1, 2
      m(k, j) = point(10 * k + j, 0.0, 'mm')
    end do
  end do
  call mark(c(1:6:2), 3)
  print '(6(1x,a))', c
  call mark_any(c(6:1:-2), 3)
  print '(6(1x,a))', c
  call marks(g(2:3, 1:4:3), 4)
  print '(4(1x,a))', g(2,:), g(3,:)
  call scale(v(2:6:2), 3)
  print '(6(1x,i0,1x,f5.1,1x,a))', v
  call scale(m(2, :), 3)
  print '(6(1x,i0))', m%i
  call show(names(4), 3)
  q => names(4)
  call show(q(3:1:-2), 2)
  call outer(c, 6)
  print '(6(1x,a))', c
contains
  subroutine mark(s, n)
    integer, intent(in) :: n
    character(len=3) :: s(n)
    integer :: i
    do i = 1, n
      s(i)(2:2) = achar(iachar('0') + i)
    end do
  end subroutine mark
  subroutine mark_any(s, n)
    integer, intent(in) :: n
    character(len=*) :: s(n)
    integer :: i
    do i = 1, n
      s(i)(len(s):len(s)) = '*'
    end do
  end subroutine mark_any
  subroutine marks(s, n)
    integer, intent(in) :: n
    character(len=*) :: s(*)
    integer :: i
    do i = 1, n
      s(i)(1:1) = '#'
    end do
  end subroutine marks
  subroutine scale(w, n)
    integer, intent(in) :: n
    type(point) :: w(n)
    integer :: i
    do i = 1, n
      w(i)%i = w(i)%i * 10
      w(i)%tag(2:2) = '!'
      w(i)%x = w(i)%x + 100.0
    end do
  end subroutine scale
  subroutine show(s, n)
    integer, intent(in) :: n
    character(len=*), intent(in) :: s(n)
    print '(i0,3(1x,a))', len(s), s
  end subroutine show
  subroutine outer(s, n)
    integer, intent(in) :: n
    character(len=*) :: s(n)
    call marks(s(2:n:2), n / 2)
  end subroutine outer
end program section_copies
