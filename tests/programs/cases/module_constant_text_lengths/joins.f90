! Lengths that add LEN or LEN_TRIM of CHARACTER constants to expressions of
! the dummies: the constant parts are folded in the module file.
module joins
  implicit none
  character(len=*), parameter :: sep = ', '
  character(len=2), parameter :: units(3) = (/ 'kg', 'm ', 's ' /)
  interface join
    module procedure join2, join_list
  end interface
contains
  function join2(a, b) result(r)
    character(*), intent(in) :: a, b
    character(len=len_trim(a) + len(sep) + len_trim(b)) :: r
    r = trim(a) // sep // trim(b)
  end function
  function join_list(w) result(r)
    character(*), intent(in) :: w(:)
    character(len=sum(len_trim(w)) + len(sep) * (size(w) - 1)) :: r
    integer :: i, k
    r = trim(w(1))
    k = len_trim(w(1))
    do i = 2, size(w)
      r(k + 1:) = sep // trim(w(i))
      k = k + len(sep) + len_trim(w(i))
    end do
  end function
  function quoted(s) result(r)
    character(*), intent(in) :: s
    character(len=len(s) + len('""')) :: r
    r = '"' // s // '"'
  end function
  function spaced(s) result(r)
    character(*), intent(in) :: s
    character(len=len(s) * (len_trim(sep // '  ') + 1)) :: r
    integer :: i
    r = ''
    do i = 1, len(s)
      r(2*i - 1:2*i - 1) = s(i:i)
    end do
  end function
  function framed(s) result(r)
    character(*), intent(in) :: s
    character(len=max(len(s), len(sep // sep)) + len_trim(sep)) :: r
    r = '<' // s
  end function
  function with_unit(s, k) result(r)
    character(*), intent(in) :: s
    integer, intent(in) :: k
    character(len=len(s) + 1 + len(units(k))) :: r
    r = s // ' ' // units(k)
  end function
  function unit_list(s) result(r)
    character(*), intent(in) :: s
    character(len=len(s) + 3 * len(units)) :: r
    r = s // units(1) // units(2) // units(3)
  end function
end module joins
