! Array constructors with nested implied DOs whose bounds are run-time
! values: inner bounds and strides from the outer DO variables and from
! variables, empty inner loops, three levels, items of numeric, COMPLEX,
! CHARACTER and derived types, array and nested-constructor items, in
! assignments, output lists and actual arguments.
program constructor_nested_bounds
  implicit none
  integer :: v(20), n, i, j, k, m
  character(len=3) :: w(12)
  character(len=2) :: t
  n = 4
  m = 0
  v = 0
  v(1:10) = (/ ((10*i + j, j = 1, i), i = 1, n) /)
  print '(10i4)', v(1:10)
  print '(i4)', size((/ ((i, j = 1, i), i = 1, n) /))
  ! an inner bound that is a plain variable
  print '(8i4)', (/ ((10*i + j, j = 1, n), i = 1, 2) /)
  ! items around the nest; the inner start is the outer variable
  print '(5i4)', (/ -1, ((i*j, j = i, 2), i = 1, 2), -2 /)
  ! empty inner loops: j = i, 2 has no values for i = 3 and 4
  print '(i4)', size((/ ((i*j, j = i, 2), i = 1, n) /))
  print '(3i4)', (/ ((i*j, j = i, 2), i = 1, n) /)
  ! every inner loop empty
  print '(i4)', size((/ ((j, j = 1, m), i = 1, n) /))
  ! a negative stride, the start from the outer variable
  print '(10i4)', (/ ((j, j = i, 1, -1), i = 1, n) /)
  ! three levels
  print '(10i4)', (/ (((100*i + 10*j + k, k = 1, j), j = 1, i), i = 1, 3) /)
  ! actual arguments
  call show(sum((/ ((j, j = 1, i), i = 1, n) /)), (/ ((i - j, j = 1, i), i = 1, n) /))
  ! CHARACTER items
  t = 'ab'
  w = (/ ((t(1:1)//achar(48 + j)//achar(48 + i), j = 1, i), i = 1, n - 1), 'zzz', 'yyy', 'xxx', 'www', 'vvv', 'uuu' /)
  print '(12(a,1x))', w
  print '(6(a,1x))', (/ ((achar(64 + i)//achar(96 + j), j = i, n), i = 1, 3) /)
  ! REAL items; bounds that are expressions of the outer variable (the last
  ! inner loop empty)
  print '(6f6.2)', (/ ((real(i)/j, j = 2*i - 1, i + 1), i = 1, 3) /)
  ! an output-list implied DO of the same shape
  print '(10i4)', ((10*i + j, j = 1, i), i = 1, n)
  call more
contains
  subroutine show(s, a)
    integer, intent(in) :: s, a(:)
    print '(i4, a, i3, a, 10i3)', s, ' /', size(a), ':', a
  end subroutine

  subroutine more
    type pt
      integer :: x, y
    end type
    integer :: n, i, j, s
    integer(8) :: i8, j8
    integer :: a(5)
    character(len=4) :: cc
    type(pt) :: p(6)
    complex :: z(6)
    n = 3
    a = (/ 1, 2, 3, 4, 5 /)
    ! derived-type items
    p = (/ ((pt(i, j), j = 1, i), i = 1, n) /)
    print '(12i3)', p
    ! COMPLEX items
    z = (/ ((cmplx(i, -j), j = i, n), i = 1, n) /)
    print '(12f5.1)', z
    ! INTEGER(8) DO variables
    print '(6i3)', (/ ((int(10*i8 + j8), j8 = 1_8, i8), i8 = 1_8, 3_8) /)
    ! an intrinsic function in an inner bound
    print '(6i3)', (/ ((10*i + j, j = 1, min(i, 2)), i = 1, n) /)
    ! array sections as the items of a triangular nest
    print '(10i3)', (/ ((a(j:i), j = 1, i), i = 1, n) /)
    ! a nested constructor as an item
    print '(10i3)', (/ ((/ (j, j = 1, i), -i /), i = 1, n) /)
    ! CHARACTER items of a run-time length
    cc = 'wxyz'
    s = 2
    print '(6(a,1x))', (/ ((cc(j:j + s - 1), j = 1, i), i = 1, n) /)
    ! a variable stride
    print '(8i3)', (/ ((j, j = 1, 2*i, s), i = 1, n) /)
  end subroutine
end program constructor_nested_bounds
