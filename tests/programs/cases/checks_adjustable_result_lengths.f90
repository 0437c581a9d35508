! -Ha compares a CHARACTER array result's length with the caller's when
! the length is an expression of the dummies that the caller computes for
! its area: the entry computes it too, and equal lengths draw nothing.
module adjustable_lengths_m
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
      r(i) = s // achar(48 + i)
    end do
  end function echoes
end module adjustable_lengths_m

program adjustable_result_lengths
  use adjustable_lengths_m
  implicit none
  character(len=3) :: c(2)
  character(len=4) :: e(3)
  c = pads(3, 2)
  e = echoes('xyz', 3)
  print '(5(a,"|"))', c, e
  print '(i2)', len(pads(5, 1))
end program adjustable_result_lengths
