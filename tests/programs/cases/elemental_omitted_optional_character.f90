! Omitted OPTIONAL CHARACTER arguments of elemental references over arrays.
module m19
  implicit none
contains
  elemental integer function f(x, tag, more)
    integer, intent(in) :: x
    character(len=*), intent(in), optional :: tag, more
    f = x
    if (present(tag)) f = f + 10 * len(tag)
    if (present(more)) f = f + 100 * len(more)
  end function
  elemental subroutine mark(x, pre, post)
    integer, intent(inout) :: x
    character(len=*), intent(in), optional :: pre
    character(len=2), intent(in), optional :: post
    if (present(pre)) x = x + len_trim(pre)
    if (present(post)) x = -x
  end subroutine
  subroutine pass(x, tag)
    integer, intent(in) :: x(:)
    character(len=*), intent(in), optional :: tag
    print '(3i5)', f(x, more=tag)
    print '(3i5)', f(x, tag)
  end subroutine
end module
program r19
  use m19
  integer :: v(3)
  print '(3i5)', f((/ 1, 2, 3 /))
  print '(3i5)', f((/ 1, 2, 3 /), more='abc')
  print '(3i5)', f((/ 1, 2, 3 /), 'a')
  print '(3i5)', f((/ 1, 2, 3 /), 'ab', 'abcd')
  call pass((/ 4, 5, 6 /))
  call pass((/ 4, 5, 6 /), 'xyz')
  v = (/ 1, 2, 3 /)
  call mark(v)
  print '(3i5)', v
  call mark(v, post='zz')
  print '(3i5)', v
  call mark(v, 'abc')
  print '(3i5)', v
end program
