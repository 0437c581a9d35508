module specfn_words
  implicit none
contains
  pure integer function count_words(s)
    character(len=*), intent(in) :: s
    integer :: i
    count_words = 0
    do i = 1, len(s)
      if (s(i:i) /= ' ') then
        if (i == 1) then
          count_words = count_words + 1
        else if (s(i-1:i-1) == ' ') then
          count_words = count_words + 1
        end if
      end if
    end do
  end function
  pure integer function twice(n)
    integer, intent(in) :: n
    twice = 2 * n
  end function
end module
function ewords(s) result(w)
  use specfn_words
  implicit none
  character(len=*), intent(in) :: s
  character(len=len(s)) :: w(count_words(s))
  w = s
end function
function epad(s, n) result(w)
  use specfn_words
  implicit none
  character(len=*), intent(in) :: s
  integer, intent(in) :: n
  character(len=twice(n) + count_words(s)) :: w
  w = s
end function
program prspecfn
  use specfn_words
  implicit none
  interface
    function ewords(s) result(w)
      use specfn_words
      character(len=*), intent(in) :: s
      character(len=len(s)) :: w(count_words(s))
    end function
    function epad(s, n) result(w)
      use specfn_words
      character(len=*), intent(in) :: s
      integer, intent(in) :: n
      character(len=twice(n) + count_words(s)) :: w
    end function
  end interface
  character(len=12) :: t = 'one two  six'
  integer :: k = 2
  print *, size(words(t)), len(words(t(1:7))), size(words(t(4:)))
  print '(4a)', words(t(5:))
  print *, size(ewords(t)), len(ewords(t(1:5))), '[', epad(t(1:3), k), ']', len(epad(t, k + 1))
  print *, size(evens(k, t)), evens(3, 'a b')
  print *, '[', pad(t, k), ']', len(pad('x', twice(k)))
contains
  function words(s) result(w)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: w(count_words(s))
    integer :: i, k, j
    k = 0
    j = 1
    w = ' '
    do i = 1, len(s)
      if (s(i:i) == ' ') then
        if (j < i) then
          k = k + 1
          w(k) = s(j:i-1)
        end if
        j = i + 1
      end if
    end do
    if (j <= len(s)) w(k + 1) = s(j:)
  end function
  function evens(n, s) result(r)
    integer, intent(in) :: n
    character(len=*), intent(in) :: s
    integer :: r(twice(n):twice(n) + count_words(s))
    integer :: i
    r = (/ (i, i = lbound(r, 1), ubound(r, 1)) /)
  end function
  function pad(s, n) result(w)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=twice(n) + count_words(s)) :: w
    w = s
  end function
end program
