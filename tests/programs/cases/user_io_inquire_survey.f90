program user_io_inquire_survey
  implicit none
  integer :: num, rl, nr, ios, u
  logical :: ex, op, nmd
  character(len=64) :: nm
  character(len=16) :: acc, frm, pos, act, seq, dir, fmtd, unf, rd, wr, rw, dlm, pad, blk
  open(50, file='inq_seq.txt', status='replace', form='formatted', action='readwrite')
  write(50,'(A)') 'hello'
  call show_unit(50)
  call show_file('inq_seq.txt')
  rewind(50)
  call show_unit(50)
  close(50)
  call show_file('inq_seq.txt')
  open(51, file='inq_dir.bin', status='replace', access='direct', recl=16, form='unformatted')
  write(51, rec=3) 1, 2, 3
  call show_unit(51)
  inquire(51, nextrec=nr, recl=rl, direct=dir, sequential=seq)
  write(*,'(A,2I5,2(1X,A))') 'direct', nr, rl, trim(dir), trim(seq)
  close(51, status='delete')
  ! a unit that is not connected
  inquire(unit=59, opened=op, exist=ex, named=nmd, iostat=ios)
  write(*,'(A,3L2,I3)') 'unit 59', op, ex, nmd, ios
  ! a file that does not exist
  inquire(file='missing_file.dat', exist=ex, opened=op, number=num)
  write(*,'(A,2L2,I4)') 'missing', ex, op, num
  ! a scratch file has no name
  open(52, status='scratch')
  inquire(52, named=nmd, opened=op)
  write(*,'(A,2L2)') 'scratch named/opened', nmd, op
  close(52)
  ! append and delimiters
  open(53, file='inq_seq.txt', status='old', position='append', delim='quote', pad='no', blank='zero')
  inquire(53, position=pos, delim=dlm, pad=pad, blank=blk, action=act, read=rd, write=wr, readwrite=rw)
  write(*,'(8(A,1X))') trim(pos), trim(dlm), trim(pad), trim(blk), trim(act), trim(rd), trim(wr), trim(rw)
  inquire(file='inq_seq.txt', number=num, formatted=fmtd, unformatted=unf)
  write(*,'(A,I4,2(1X,A))') 'number', num, trim(fmtd), trim(unf)
  close(53, status='delete')
  ! read-only connection
  open(54, file='inq_ro.txt', status='replace')
  close(54)
  open(54, file='inq_ro.txt', action='read', status='old')
  inquire(54, action=act, read=rd, write=wr, position=pos)
  write(*,'(4(A,1X))') trim(act), trim(rd), trim(wr), trim(pos)
  close(54, status='delete')
  ! find a free unit number
  do u = 60, 99
    inquire(unit=u, opened=op)
    if (.not. op) exit
  end do
  write(*,'(A,I3)') 'free unit', u
contains
  subroutine show_unit(lu)
    integer, intent(in) :: lu
    inquire(unit=lu, exist=ex, opened=op, number=num, named=nmd, name=nm, access=acc, &
         form=frm, position=pos, action=act)
    write(*,'(A,I3,3L2,I4,1X,A,5(1X,A))') 'unit', lu, ex, op, nmd, num, trim(basename(nm)), &
         trim(acc), trim(frm), trim(pos), trim(act)
  end subroutine show_unit
  subroutine show_file(f)
    character(len=*), intent(in) :: f
    nm = ''
    acc = 'unset'
    inquire(file=f, exist=ex, opened=op, number=num, named=nmd, name=nm, access=acc)
    write(*,'(A,1X,A,2L2,I4,L2,1X,A,1X,A)') 'file', f, ex, op, num, nmd, trim(basename(nm)), trim(acc)
  end subroutine show_file
  function basename(path) result(b)
    character(len=*), intent(in) :: path
    character(len=len(path)) :: b
    integer :: k
    k = index(path, '/', back=.true.)
    b = path(k+1:)
  end function basename
end program user_io_inquire_survey
