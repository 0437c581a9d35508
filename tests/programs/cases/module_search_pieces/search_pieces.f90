module search_pieces
  implicit none
contains
  ! A substring of a dummy, its start left out, given, or an expression.
  function after_first(s) result(r)
    character(*), intent(in) :: s
    character(len=index(s(2:), ',')) :: r
    r = s(2:)
  end function
  function field(s, n) result(r)
    character(*), intent(in) :: s
    integer, intent(in) :: n
    character(len=scan(s(n:n + 3), ';', back=.true.)) :: r
    r = s(n:)
  end function
  function head(s) result(r)
    character(*), intent(in) :: s
    character(len=verify(s(:4), 'ab')) :: r
    r = s
  end function
  ! Elements of CHARACTER dummy arrays and their substrings.
  function word1(w) result(r)
    character(*), intent(in) :: w(:)
    character(len=index(w(1), ' ')) :: r
    r = w(1)
  end function
  function word_at(w, i) result(r)
    character(*), intent(in) :: w(:)
    integer, intent(in) :: i
    character(len=index(w(i)(2:), 'x') + 1) :: r
    r = w(i)
  end function
  function cell(t, i, j) result(r)
    character(*), intent(in) :: t(:, :)
    integer, intent(in) :: i, j
    character(len=scan(t(i, j), '0123456789')) :: r
    r = t(i, j)
  end function
  ! Concatenations of such pieces.
  function joined(s, t) result(r)
    character(*), intent(in) :: s, t
    character(len=scan(s // t, ',')) :: r
    r = s // t
  end function
  function mixed(s, w) result(r)
    character(*), intent(in) :: s, w(:)
    character(len=index(trim(s) // '-' // w(2)(1:2), '-', .true.)) :: r
    r = trim(s) // '-' // w(2)
  end function
  ! In bounds: an INTEGER array result and a dummy's length.
  function ramp(s) result(r)
    character(*), intent(in) :: s
    integer :: r(index(s(2:), ','), 2)
    integer :: i
    r = reshape((/ (i, i = 1, size(r)) /), shape(r))
  end function
  subroutine show(s, d)
    character(*), intent(in) :: s
    character(len=index(s // ':', ':')) :: d
    print '(a,i0,3a)', 'show ', len(d), ' [', d, ']'
  end subroutine
end module
