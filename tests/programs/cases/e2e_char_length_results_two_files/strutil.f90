! CHARACTER results whose lengths are expressions of the dummies (LEN,
! SUM of LEN_TRIM, INDEX of ADJUSTL, a PURE function) and array results
! sized by SIZE, MIN and COUNT, used from another file.
module strutil
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  function upper(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i
    r = s
    do i = 1, len(s)
      if (s(i:i) >= 'a' .and. s(i:i) <= 'z') r(i:i) = achar(iachar(s(i:i)) - 32)
    end do
  end function
  function pad(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=n) :: r
    r = s
  end function
  function center(s, w) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: w
    character(len=max(w, len_trim(s))) :: r
    integer :: k
    k = (len(r) - len_trim(s)) / 2
    r = repeat(' ', k) // trim(s)
  end function
  function join(words, sep) result(r)
    character(len=*), intent(in) :: words(:), sep
    character(len=sum(len_trim(words)) + len(sep) * max(size(words) - 1, 0)) :: r
    integer :: i, p
    p = 0
    r = ''
    do i = 1, size(words)
      r(p+1:) = trim(words(i))
      p = p + len_trim(words(i))
      if (i < size(words)) then
        r(p+1:) = sep
        p = p + len(sep)
      end if
    end do
  end function
  function reverse(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len_trim(s)) :: r
    integer :: i, n
    n = len_trim(s)
    do i = 1, n
      r(i:i) = s(n-i+1:n-i+1)
    end do
  end function
  function first_word(s) result(r)
    character(len=*), intent(in) :: s
    character(len=index(adjustl(s) // ' ', ' ') - 1) :: r
    r = adjustl(s)
  end function
  function linspace(a, b, n) result(r)
    real(dp), intent(in) :: a, b
    integer, intent(in) :: n
    real(dp) :: r(n)
    integer :: i
    r = (/ (a + (b - a) * (i - 1) / max(n - 1, 1), i = 1, n) /)
  end function
  function outer(u, v) result(r)
    real(dp), intent(in) :: u(:), v(:)
    real(dp) :: r(size(u), size(v))
    integer :: j
    do j = 1, size(v)
      r(:, j) = u * v(j)
    end do
  end function
  function diag(m) result(r)
    real(dp), intent(in) :: m(:, :)
    real(dp) :: r(min(size(m, 1), size(m, 2)))
    integer :: i
    r = (/ (m(i, i), i = 1, size(r)) /)
  end function
  function positives(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(count(v > 0))
    r = pack(v, v > 0)
  end function
  function itoa(n) result(r)
    integer, intent(in) :: n
    character(len=ndig(n)) :: r
    write(r, '(i0)') n
  end function
  pure integer function ndig(n)
    integer, intent(in) :: n
    integer :: m
    ndig = 1; m = abs(n)
    do while (m >= 10)
      m = m / 10; ndig = ndig + 1
    end do
    if (n < 0) ndig = ndig + 1
  end function
end module strutil
