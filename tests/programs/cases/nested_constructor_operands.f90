! Array constructor items that are operations or elemental intrinsics on
! nested constructors: the inner constructor is built before the code
! that reads it. INTEGER, REAL and CHARACTER items, + and *, ABS, MAX,
! REAL, SQRT, LEN_TRIM and ADJUSTR of constructors, inside implied DOs,
! inner constructors of run-time size, as actual arguments, in PRINT
! lists, under FORALL and in reductions.
module nested_ctor_shows
  implicit none
contains
  subroutine showi(v)
    integer, intent(in) :: v(:)
    print '(a,i3,a,8i4)', ' showi', size(v), ':', v
  end subroutine
  subroutine showr(v)
    real, intent(in) :: v(:)
    print '(a,i3,a,8f7.2)', ' showr', size(v), ':', v
  end subroutine
  subroutine showc(v)
    character(len=*), intent(in) :: v(:)
    print '(a,2i3,a,8(1x,a))', ' showc', size(v), len(v), ':', v
  end subroutine
end module

program nested_constructor_operands
  use nested_ctor_shows
  implicit none
  integer :: k, n, i, w(3), w4(4), w6(6)
  real :: x, r(3), r4(4)
  character(len=3) :: a, c3(3)
  character(len=4) :: c4(2)

  k = 4
  n = 3
  x = -1.5
  a = 'ab'

  ! INTEGER operations and elemental intrinsics.
  w = (/ (/ k, k, k /) + 1 /)
  print '(8i4)', w
  w = (/ 2 * (/ k, -k, k /) /)
  print '(8i4)', w
  w6 = (/ (/ k, k, k /) * (/ 1, 2, 3 /), (/ k, k, k /) + k /)
  print '(8i4)', w6
  w = (/ abs((/ (i, i = -1, 1) /)) /)
  print '(8i4)', w
  w = (/ max((/ k, 1, 9 /), 5) /)
  print '(8i4)', w
  w4 = (/ (/ k, n /) + 1, max((/ 1, 8 /), k) /)
  print '(8i4)', w4
  w = (/ (/ (/ k, k, k /) + 1 /) * 2 /)
  print '(8i4)', w
  w = (/ -(/ k, n, 1 /) /)
  print '(8i4)', w
  w = (/ (/ k, k, k /) + 1 /) + (/ (/ 1, 2, 3 /) * k /)
  print '(8i4)', w

  ! Inside implied DOs, and of run-time size.
  w6 = (/ ( (/ i, i /) * 2, i = 1, n) /)
  print '(8i4)', w6
  w6 = (/ ( abs((/ -i, i /)), i = 1, n) /)
  print '(8i4)', w6
  w6 = (/ ( max((/ i, 2 /), (/ 2, i /)), i = 1, n) /)
  print '(8i4)', w6
  w6 = 0
  w6(1:4) = (/ (/ k, n /) + 1, (/ (i, i = 1, n - 1) /) * 3 /)
  print '(8i4)', w6
  w6 = 0
  w6(1:2) = (/ ( (/ i, i /) * 2, i = 1, n - 3), 7, 8 /)
  print '(8i4)', w6

  ! REAL.
  r = (/ real((/ k, 2*k, 3*k /)) /)
  print '(8f7.2)', r
  r = (/ (/ x, x, x /) * 2.0 /)
  print '(8f7.2)', r
  r4 = (/ abs((/ x, -x /)), (/ x, x /) + 0.5 /)
  print '(8f7.2)', r4
  r = (/ sqrt(real((/ k, k*k, 1 /))) /)
  print '(8f7.2)', r

  ! CHARACTER.
  w = (/ len_trim((/ 'a  ', 'bb ', a /)) /)
  print '(8i4)', w
  c3 = (/ adjustr((/ 'a  ', 'bb ', a /)) /)
  print '(8(1x,a))', c3
  c4 = (/ (/ 'ab', a(1:2) /) // 'zz' /)
  print '(8(1x,a))', c4
  c3 = (/ (/ 'ab', 'cd' /) // 'x', 'yyy' /)
  print '(8(1x,a))', c3
  c3 = (/ adjustr((/ ( achar(96+i)//'  ', i = 1, n) /)) /)
  print '(8(1x,a))', c3

  ! As actual arguments.
  call showi((/ (/ k, k, k /) + 1 /))
  call showi((/ abs((/ (i, i = -2, 2) /)) /))
  call showr((/ real((/ k, n /)) * 0.5 /))
  call showc((/ adjustl((/ ' a ', '  b', a /)) /))
  call showc((/ (/ 'ab', 'cd' /) // a /))

  ! In PRINT lists.
  print '(8i4)', (/ (/ k, k, k /) + 1 /)
  print '(8i4)', (/ abs((/ (i, i = -1, 1) /)) /), (/ 3 * (/ n, n /) /)
  print '(8i4)', (/ ( (/ i, i /) * 2, i = 1, n) /)
  print '(8f7.2)', (/ real((/ k, n /)) + 0.5, (/ x, x /) * 2.0 /)
  print '(8(1x,a))', (/ adjustr((/ 'a  ', 'bb ' /)) /)
  print '(8i4)', (/ len_trim((/ 'a  ', 'bb ', a /)) /)

  ! In reductions, FORALL and DO loops.
  print '(8i4)', sum((/ (/ k, k, k /) + 1 /)), size((/ (/ k, k /) * 2, 7 /))
  print '(8i4)', maxval((/ abs((/ (i, i = -5, 2) /)) /)), count((/ (/ k, n /) > 3 /))
  w = 1
  w = w + sum((/ (/ k, k /) * 2 /))
  print '(8i4)', w
  forall (i = 1:3) w(i) = sum((/ (/ i, k /) + 1 /))
  print '(8i4)', w
  forall (i = 1:3) w(i) = maxval((/ abs((/ -i, k /)) /))
  print '(8i4)', w
  do i = 1, 3
    w(i) = sum((/ (/ i, k /) * i /))
  end do
  print '(8i4)', w
end program
