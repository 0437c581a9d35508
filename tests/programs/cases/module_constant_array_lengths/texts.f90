! Result lengths of SIZE, LBOUND and UBOUND of named-constant arrays (their
! constants), LEN_TRIM of their elements and substrings (selected by the
! caller's subscripts) and LEN of substrings of their elements.
module texts
  use tables
  implicit none
contains
  function label(i) result(s)
    integer, intent(in) :: i
    character(len=len_trim(names(i))) :: s
    s = names(i)
  end function
  function all_units() result(s)
    character(len=size(units) * len(units)) :: s
    s = units(1) // units(2) // units(3)
  end function
  function prefixed(i, t) result(s)
    integer, intent(in) :: i
    character(*), intent(in) :: t
    character(len=len_trim(t // names(i)) + size(grid, 2)) :: s
    s = t // names(i)
  end function
  function marked(i) result(s)
    integer, intent(in) :: i
    character(len=len_trim(names(i - 1) // '!') + size(grid)) :: s
    s = names(i - 1) // '!'
  end function
  function upper_text() result(s)
    character(len=ubound(names, 1)) :: s
    s = repeat('u', lbound(names, 1) + 3)
  end function
  function cell(i, j) result(s)
    integer, intent(in) :: i, j
    character(len=len_trim(cells(i, j))) :: s
    s = cells(i, j)
  end function
  function head3(i) result(s)
    integer, intent(in) :: i
    character(len=len_trim(names(i)(1:3))) :: s
    s = names(i)(1:3)
  end function
  function tail(i, k) result(s)
    integer, intent(in) :: i, k
    character(len=len(names(i)(k:)) + len_trim(names(i)(2:))) :: s
    s = names(i)(k:)
  end function
  ! Bounds that are named constants, a lower bound other than 1 and no
  ! elements (3 + 10 - 1 + 4 + 0 + 0 + 1000).
  function spans() result(s)
    character(len=size(signs) + ubound(signs, 1) * 10 + lbound(signs, 1) + 4 + size(none) * 100 + &
                  ubound(none, 1) + lbound(none, 1) * 1000) :: s
    s = 'spans'
  end function
end module texts
