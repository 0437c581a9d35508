! Fixed-width text fields: the widths of results and dummies come from a
! PRIVATE PURE function and a PRIVATE ELEMENTAL one of the module; the
! user has functions of those names of its own.
module padfields
  implicit none
  private
  public :: field, fields, fill, nfields
contains
  pure integer function width(s)
    character(len=*), intent(in) :: s
    width = 4 * ((len_trim(s) + 3) / 4)
  end function
  elemental integer function ones(k)
    integer, intent(in) :: k
    integer :: i
    ones = 0
    do i = 0, bit_size(k) - 1
      if (btest(k, i)) ones = ones + 1
    end do
  end function
  function field(s) result(r)
    character(len=*), intent(in) :: s
    character(len=width(s)) :: r
    r = adjustr(s(1:len_trim(s)))
  end function
  function nfields(k) result(r)
    integer, intent(in) :: k
    integer :: r(ones(k))
    integer :: i, j
    j = 0
    do i = 0, bit_size(k) - 1
      if (btest(k, i)) then
        j = j + 1
        r(j) = i
      end if
    end do
  end function
  function fields(s, k) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: k
    character(len=width(s)) :: r(ones(k))
    r = field(s)
  end function
  subroutine fill(s, t)
    character(len=*), intent(in) :: s
    character(len=width(s) + 1), intent(out) :: t
    t = '[' // field(s)
  end subroutine
end module padfields

program ppadfields
  use padfields
  implicit none
  character(len=9) :: t9
  character(len=5) :: t5
  print '(3a,i3)', '<', field('abcde'), '>', len(field('ab'))
  print '(i3,4i4)', size(nfields(11)), nfields(11)
  print '(i3,i3,3(1x,a))', size(fields('xy', 7)), len(fields('xy', 7)), fields('xy', 7)
  call fill('hello', t9)
  call fill('hi', t5)
  print '(a,1x,a)', t9, t5
  print '(2i4)', width(3), ones(2)
contains
  integer function width(k)
    integer, intent(in) :: k
    width = 100 * k
  end function
  integer function ones(k)
    integer, intent(in) :: k
    ones = -k
  end function
end program ppadfields
