! CHARACTER array results whose length and bounds both come from the
! dummies, or whose length does with constant bounds: the caller computes
! both from the actuals for its area.
module length_pads
  implicit none
contains
  function pads(k, n) result(r)
    integer, intent(in) :: k, n
    character(len=k) :: r(n)
    integer :: i
    do i = 1, n
      r(i) = repeat(achar(96 + i), k)
    end do
  end function pads

  function echoes(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=len(s) + 1) :: r(0:n - 1)
    integer :: i
    do i = 0, n - 1
      r(i) = s // achar(iachar('0') + i)
    end do
  end function echoes

  function trio(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s) + 1) :: r(3)
    r = s // '.'
    r(3) = '*'
  end function trio

  subroutine show(a)
    character(len=*), intent(in) :: a(:)
    print '(i0,1x,i0,4(1x,a))', size(a), len(a), a
  end subroutine show
end module length_pads

program length_adjustable_results
  use length_pads
  implicit none
  character(len=3) :: c(2)
  character(len=5) :: d(3)
  character(len=2), allocatable :: big(:)
  integer :: k
  c = pads(3, 2)
  print '(2(a,"|"))', c
  k = 2
  print '(3(a,"|"))', pads(k, k + 1)
  print '(i0,1x,i0)', len(pads(5, 1)), size(pads(5, 4))
  call show(pads(4, 2))
  call show(echoes('xy', 3))
  ! Shorter elements padded, longer ones cut.
  d = pads(2, 3) // '+'
  print '(3(a,"|"))', d
  c = echoes('pqrs', 2)
  print '(2(a,"|"))', c
  print '(l1)', all(pads(1, 2) == (/ 'a', 'b' /))
  print '(i0)', size(pads(3, 0))
  allocate (big(1200))
  big = pads(2, 1200)
  print '(a,1x,a)', big(1), big(26)
  print '(2(a,1x))', block(2, 1)
  ! Items of a constructor, whose length is theirs.
  c = (/ pads(3, k - 1), 'xyz' /)
  print '(2(a,"|"))', c
  ! Constant bounds, a length from the dummies.
  call show(trio('ab'))
  print '(4(a,"|"))', square(3)
contains
  function square(k)
    integer, intent(in) :: k
    character(len=k) :: square(2, 2)
    square = repeat('#', k)
    square(2, 1) = 'x'
  end function square

  function block(m, n)
    integer, intent(in) :: m, n
    character(len=m * 2) :: block(m, n)
    block = repeat('=', m * 2)
    block(m, n) = 'end'
  end function block
end program length_adjustable_results
