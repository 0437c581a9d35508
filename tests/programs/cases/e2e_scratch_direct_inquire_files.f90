program io1
  implicit none
  integer :: ios, i, n, rl, k
  character(len=20) :: line, acc, form, seq, dir, fmtd, blank
  logical :: ex, op
  real :: a(5), b(5)
  character(len=12) :: rec
  open(11, status='scratch', form='formatted')
  do i = 1, 4
    write(11, '(i3,1x,a)') i, repeat(char(96 + i), i)
  end do
  write(11, '(a)', advance='no') 'part'
  write(11, '(a)') 'ial'
  endfile(11)
  rewind(11)
  n = 0
  do
    read(11, '(a)', iostat=ios) line
    if (ios /= 0) exit
    n = n + 1
    write(*,'(i2,1x,a)') n, trim(line)
  end do
  write(*,'(a,l2)') 'end seen', ios < 0
  backspace(11)
  backspace(11)
  read(11, '(a)') line
  write(*,'(a,a)') 'after two backspaces: ', trim(line)
  read(11, '(i3)', iostat=ios) k
  write(*,'(a,l2)') 'bad integer gives error', ios > 0
  close(11)
  open(12, file='e2e_scratch_direct.dat', access='direct', form='formatted', recl=12, status='replace')
  inquire(12, access=acc, form=form, sequential=seq, direct=dir, formatted=fmtd, recl=rl, blank=blank, opened=op)
  write(*,'(6(a,1x),i4,l2)') trim(acc), trim(form), trim(seq), trim(dir), trim(fmtd), trim(blank), rl, op
  do i = 5, 1, -1
    write(12, '(i4,f8.2)', rec=i) i, i * 1.25
  end do
  read(12, '(a)', rec=3) rec
  write(*,'(a,a,a)') '[', rec, ']'
  do i = 1, 5
    read(12, '(4x,f8.2)', rec=6-i) a(i)
  end do
  write(*,'(5f7.2)') a
  read(12, '(a)', rec=9, iostat=ios) rec
  write(*,'(a,l2)') 'missing record error', ios /= 0
  close(12, status='delete')
  inquire(file='e2e_scratch_direct.dat', exist=ex)
  write(*,'(a,l2)') 'deleted', .not. ex
  open(13, status='scratch', form='unformatted')
  write(13) (real(i)**2, i = 1, 5)
  write(13) 7
  rewind(13)
  read(13) b
  read(13) k
  write(*,'(5f7.2,i3)') b, k
  read(13, iostat=ios) k
  write(*,'(a,l2)') 'unformatted end', ios < 0
  close(13)
  inquire(13, opened=op)
  write(*,'(a,l2)') 'closed', .not. op
  write(*,'(a)', advance='no') 'no advance, '
  write(*,'(a)', advance='no') 'still same line'
  write(*,'()')
  write(*,'(a)') 'done'
end program io1
