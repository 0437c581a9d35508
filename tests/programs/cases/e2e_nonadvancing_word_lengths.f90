program charcount
  implicit none
  character(len=8) :: chunk
  character :: c
  integer :: ios, sz, nrec, nch, nwords, hist(0:9), i, longest, cur
  logical :: inword
  nrec = 0; nch = 0; nwords = 0; hist = 0; longest = 0; cur = 0
  inword = .false.
  do
    read(*, '(a)', advance='no', iostat=ios, size=sz, eor=10, end=20) chunk
    call chunkin(.false.)
    cycle
10  call chunkin(.true.)
  end do
20 continue
  print '(a,i0,a,i0,a,i0,a,i0)', 'records ', nrec, ' chars ', nch, ' words ', nwords, ' longest ', longest
  print '(10i4)', hist
contains
  subroutine chunkin(eor)
    logical, intent(in) :: eor
    nch = nch + sz
    do i = 1, sz
      c = chunk(i:i)
      call feed(c)
    end do
    if (eor) then
      nrec = nrec + 1
      call feed(' ')
    end if
  end subroutine
  subroutine feed(ch)
    character, intent(in) :: ch
    if (ch /= ' ' .and. ch /= achar(9)) then
      if (.not. inword) nwords = nwords + 1
      inword = .true.
      cur = cur + 1
    else
      if (inword) then
        longest = max(longest, cur)
        hist(min(cur, 9)) = hist(min(cur, 9)) + 1
      end if
      inword = .false.
      cur = 0
    end if
  end subroutine
end program
