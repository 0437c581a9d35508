! Look-and-say terms in CHARACTER work buffers: VERIFY runs, internal
! WRITE of counts, substrings past the current length, a result of twice
! its argument's length.
module looksay
  implicit none
  integer, parameter :: maxlen = 6000
contains
  subroutine next_term(s, n, t, m)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=*), intent(out) :: t
    integer, intent(out) :: m
    integer :: i, run
    character :: c
    character(len=12) :: num
    m = 0
    i = 1
    t = ' '
    do while (i <= n)
      c = s(i:i)
      run = verify(s(i:n), c) - 1
      if (run < 0) run = n - i + 1
      write(num, '(i0)') run
      t(m+1:) = trim(num) // c
      m = m + len_trim(num) + 1
      i = i + run
    end do
  end subroutine next_term
  function describe(s) result(r)
    character(len=*), intent(in) :: s
    character(len=2*len(s)) :: r
    integer :: m
    call next_term(s, len(s), r, m)
  end function
end module looksay

program look_and_say
  use looksay
  implicit none
  character(len=maxlen) :: a, b
  integer :: n, m, k, counts(3)
  real :: ratio
  integer :: lens(40)
  a = '1'; n = 1
  do k = 1, 12
    write(*, '(i3, 1x, a)') k, a(:n)
    lens(k) = n
    call next_term(a, n, b, m)
    a = b; n = m
  end do
  do k = 13, 29
    lens(k) = n
    call next_term(a(:n), n, b, m)
    a(:m) = b(:m); n = m
  end do
  write(*, '(10i6)') lens(1:29)
  ratio = real(lens(29)) / real(lens(28))
  write(*, '(a, f6.3)') 'ratio ~ ', ratio
  counts = (/ (count_char(a(:n), achar(48 + k)), k = 1, 3) /)
  write(*, '(a, 3i6, i8)') 'digit counts', counts, sum(counts)
  write(*, '(a, l2)') 'only 1-3:', verify(a(:n), '123') == 0
  write(*, '(a)') trim(describe('3322251'))
  write(*, '(a)') trim(describe(describe('1')))
  write(*, '(a)') '[' // describe('aaab') // ']'
contains
  integer function count_char(s, c)
    character(len=*), intent(in) :: s
    character, intent(in) :: c
    integer :: i
    count_char = 0
    do i = 1, len(s)
      if (s(i:i) == c) count_char = count_char + 1
    end do
  end function
end program look_and_say
