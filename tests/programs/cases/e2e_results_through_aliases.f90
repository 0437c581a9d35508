! Results assigned where the function reads the same storage another way: a
! structure's components, a POINTER's target through a module pointer (gfortran
! gives 1 3 6 10 15 21 there), overlapping elemental sections, a COMMON block
! read by the function, and EQUIVALENCE'd arrays.
module alias_state
  implicit none
  type box
    integer :: v(5)
    character(len=5) :: c
  end type box
  type(box), save :: t
  real, target, save :: tg(6)
  real, pointer, save :: pv(:) => null()
contains
  function fv() result(r)
    integer :: r(5)
    integer :: i
    do i = 1, 5
      r(i) = t%v(6 - i) + 100 * i
    end do
  end function fv
  function fc() result(r)
    character(len=5) :: r
    integer :: i
    do i = 1, 5
      r(i:i) = t%c(6 - i:6 - i)
    end do
  end function fc
  function via_ptr() result(r)
    real :: r(5)
    integer :: i
    do i = 1, 5
      r(i) = pv(i) + pv(i + 1)
    end do
  end function via_ptr
  elemental integer function twice_plus(x, y)
    integer, intent(in) :: x, y
    twice_plus = 2 * x + y
  end function twice_plus
end module alias_state
integer function cmsum(k)
  implicit none
  integer, intent(in) :: k
  integer :: cm(6)
  common /cb/ cm
  cmsum = sum(cm(1:k))
end function cmsum
subroutine common_case()
  implicit none
  integer :: cm(6), i
  integer, external :: cmsum
  common /cb/ cm
  cm = (/ (i, i = 1, 6) /)
  do i = 6, 1, -1
    cm(i) = cmsum(i)
  end do
  print '(6i4)', cm
end subroutine common_case
program results_through_aliases
  use alias_state
  implicit none
  integer :: i, k(6), e1(4), e2(4)
  real, pointer :: q(:)
  equivalence (e1(2), e2(1))
  t%v = (/ 1, 2, 3, 4, 5 /)
  t%c = 'abcde'
  t%v = fv()
  t%c = fc()
  print '(5i4,1x,a)', t
  tg = (/ (real(i), i = 1, 6) /)
  pv => tg
  q => tg(2:6)
  q = via_ptr()
  print '(6f6.1)', tg
  k = (/ (i, i = 1, 6) /)
  k(2:) = twice_plus(k(:5), k(2:))
  print '(6i4)', k
  k = (/ (i, i = 1, 6) /)
  k(:5) = twice_plus(k(2:), 1)
  print '(6i4)', k
  k = (/ (i, i = 1, 6) /)
  k(6:2:-1) = twice_plus(k(5:1:-1), k(6:2:-1))
  print '(6i4)', k
  call common_case()
  e1 = (/ 1, 2, 3, 4 /)
  e2(2:3) = 0
  e1(1:3) = e2(1:3) + e1(2:4)
  print '(4i4,1x,4i4)', e1, e2(1:3)
end program results_through_aliases
