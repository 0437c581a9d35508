program word_counter
  implicit none
  character(len=16) :: chunk
  character(len=400) :: line
  integer :: n, nlines, nwords, nchars, longest, total, k, i, nchunks
  integer :: lengths(20)
  logical :: inword, at_end
  character(len=20) :: words(100)
  integer :: nw

  nlines = 0; nwords = 0; nchars = 0; longest = 0; nchunks = 0
  lengths = 0
  nw = 0
  at_end = .false.
  do while (.not. at_end)
    line = ' '
    total = 0
    ! a line in pieces of 16 characters, by non-advancing reads
    do
      read(*, '(a)', advance='no', size=n, eor=10, end=20) chunk
      nchunks = nchunks + 1
      line(total+1:total+n) = chunk(1:n)
      total = total + n
    end do
20  at_end = .true.
    if (total == 0) exit
10  if (total + n <= len(line) .and. n > 0) line(total+1:total+n) = chunk(1:n)
    if (.not. at_end) total = total + n
    nlines = nlines + 1
    nchars = nchars + total
    longest = max(longest, total)
    inword = .false.
    k = 0
    do i = 1, total + 1
      if (i <= total) then
        if (line(i:i) /= ' ') then
          if (.not. inword) k = i
          inword = .true.
          cycle
        end if
      end if
      if (inword) then
        inword = .false.
        nwords = nwords + 1
        lengths(min(i - k, 20)) = lengths(min(i - k, 20)) + 1
        if (nw < size(words)) then
          nw = nw + 1
          words(nw) = line(k:i-1)
        end if
      end if
    end do
    write(*,'(i3,a,i4,a,a,a)') nlines, ':', total, ' |', line(1:total), '|'
  end do
  write(*,'(a,3i6)') 'lines words chars', nlines, nwords, nchars
  write(*,'(a,i4,a,i4)') 'longest line', longest, '  full pieces', nchunks
  do i = 1, 20
    if (lengths(i) > 0) write(*,'(a,i2,a,i3)') 'length', i, ':', lengths(i)
  end do
  write(*,'(10(a,1x))') (trim(words(i)), i = nw - 4, nw)
end program word_counter
