program word_wrap
  implicit none
  character(len=200) :: text
  character(len=20) :: lines(20)
  integer :: n, i
  text = 'The quick brown fox jumps over the lazy dog while the cat ' // &
         'watches from a comfortable distance, unimpressed by it all.'
  call wrap(trim(text), 20, lines, n)
  do i = 1, n
    write(*,'(I2,1X,"|",A,"|",I3)') i, lines(i), len_trim(lines(i))
  end do
  call wrap('supercalifragilisticexpialidocious word', 10, lines, n)
  do i = 1, n
    write(*,'(I2,1X,"|",A10,"|")') i, lines(i)
  end do
  write(*,'(A)') justify('a b c', 11)
  write(*,'(A)') justify('one two three', 20)
  write(*,'(A)') justify('single', 10)
contains
  subroutine wrap(s, width, out, count)
    character(len=*), intent(in) :: s
    integer, intent(in) :: width
    character(len=*), intent(out) :: out(:)
    integer, intent(out) :: count
    integer :: p, q, brk
    count = 0
    p = 1
    out = ''
    do while (p <= len(s))
      do while (p <= len(s))
        if (s(p:p) /= ' ') exit
        p = p + 1
      end do
      if (p > len(s)) exit
      q = min(p + width - 1, len(s))
      if (q < len(s)) then
        brk = index(s(p:q+1), ' ', back=.true.)
        if (brk > 1) q = p + brk - 2
      end if
      count = count + 1
      out(count) = s(p:q)
      p = q + 1
    end do
  end subroutine
  function justify(s, width) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: width
    character(len=width) :: r
    integer :: gaps, extra, i, k, spaces
    gaps = 0
    do i = 1, len_trim(s)
      if (s(i:i) == ' ') gaps = gaps + 1
    end do
    r = s
    if (gaps == 0) return
    extra = width - len_trim(s)
    r = ''
    k = 0
    do i = 1, len_trim(s)
      if (s(i:i) == ' ') then
        spaces = 1 + extra / gaps
        if (extra - (extra / gaps) * gaps > 0) then
          spaces = spaces + 1
          extra = extra - 1
        end if
        k = k + spaces
      else
        k = k + 1
        r(k:k) = s(i:i)
      end if
    end do
  end function
end program word_wrap
