! Module functions whose array result bounds hold LEN or LEN_TRIM of a
! CHARACTER dummy, and CHARACTER results whose length is SUM, MAXVAL or
! MINVAL of LEN_TRIM of a dummy array, and CHARACTER dummies and results
! of LEN of a dummy whose own length is an expression: the module file
! carries the expressions, and users size the results from their actuals.
module texts
  implicit none
contains
  function codes(s) result(r)
    character(*), intent(in) :: s
    integer :: r(len(s))
    integer :: i
    do i = 1, len(s)
      r(i) = ichar(s(i:i))
    end do
  end function
  function stretched(w) result(r)
    character(*), intent(in) :: w(:)
    integer :: r(2*len(w) + 1)
    r = size(w)
  end function
  function from_zero(s, k) result(r)
    character(*), intent(in) :: s
    integer, intent(in) :: k
    real :: r(0:len_trim(s) - k)
    r = 1.5
  end function
  function mixed(s, v) result(r)
    character(*), intent(in) :: s
    real, intent(in) :: v(:)
    integer :: r(max(len(s), size(v)) - 1)
    r = len(s) * 10 + size(v)
  end function
  function declared(n, s) result(r)
    integer, intent(in) :: n
    character(len=n), intent(in) :: s
    integer :: r(len(s))
    r = n
  end function
  function spans(s) result(r)
    character(*), intent(in) :: s
    character(len=len_trim(s)) :: r(len_trim(s), 2)
    r = s
  end function
  function joined(words) result(r)
    character(*), intent(in) :: words(:)
    character(len=sum(len_trim(words))) :: r
    integer :: i, k
    k = 0
    do i = 1, size(words)
      r(k+1:k+len_trim(words(i))) = words(i)(1:len_trim(words(i)))
      k = k + len_trim(words(i))
    end do
  end function
  function boxed(words) result(r)
    character(*), intent(in) :: words(:)
    character(len=maxval(len_trim(words)) + 2) :: r
    r = '[' // trim(words(1)) // ']'
  end function
  function shortest(words) result(r)
    character(*), intent(in) :: words(:)
    character(len=minval(len_trim(words))) :: r
    r = words(size(words))
  end function
  subroutine pair(n, c, d)
    integer, intent(in) :: n
    character(len=n), intent(in) :: c
    character(len=len(c) + 1), intent(out) :: d
    d = c // '*'
  end subroutine
  function echo(n, c) result(r)
    integer, intent(in) :: n
    character(len=n), intent(in) :: c
    character(len=len(c)) :: r
    r = c
  end function
end module
