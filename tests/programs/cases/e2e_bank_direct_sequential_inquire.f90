module accounts
  implicit none
  integer, parameter :: dp = selected_real_kind(12)
  type account
    integer :: number
    character(len=20) :: owner
    real(dp) :: balance
    integer :: ntrans
    logical :: frozen
  end type account
  integer, parameter :: rec_unit = 21, log_unit = 22
contains
  subroutine show(a)
    type(account), intent(in) :: a
    write(*,'(i6,1x,a20,f12.2,i4,1x,l1)') a%number, a%owner, a%balance, a%ntrans, a%frozen
  end subroutine show

  subroutine post(a, amount, ok)
    type(account), intent(inout) :: a
    real(dp), intent(in) :: amount
    logical, intent(out) :: ok
    ok = .not. a%frozen .and. a%balance + amount >= 0.0_dp
    if (ok) then
      a%balance = a%balance + amount
      a%ntrans = a%ntrans + 1
    end if
  end subroutine post
end module accounts

program bank_files
  use accounts
  implicit none
  type(account) :: a, b
  type(account) :: init(5)
  integer :: reclen, i, ios, nrec, k, who, n
  real(dp) :: amt, total
  logical :: ex, op, ok
  character(len=12) :: acc, frm, seqq, dir, nm
  character(len=40) :: fname
  integer :: counts(0:1)
  character(len=*), parameter :: dfile = 'bank_records.dat', lfile = 'bank_log.dat'

  init = (/ account(101, 'Ada Lovelace', 1500.0_dp, 0, .false.), &
            account(102, 'Charles Babbage', 250.5_dp, 0, .false.), &
            account(103, 'Grace Hopper', 9000.0_dp, 0, .false.), &
            account(104, 'Alan Turing', 0.0_dp, 0, .true.), &
            account(105, 'John von Neumann', 42.42_dp, 0, .false.) /)

  inquire(iolength=reclen) a
  write(*,'(a,l1)') 'record length positive: ', reclen > 0
  inquire(file=dfile, exist=ex)
  if (ex) then
    open(rec_unit, file=dfile)
    close(rec_unit, status='delete')
  end if

  open(rec_unit, file=dfile, access='direct', form='unformatted', recl=reclen, &
       status='new', action='readwrite', iostat=ios)
  if (ios /= 0) stop 'cannot create records'
  ! write in reverse order of record number to exercise random access
  do i = size(init), 1, -1
    write(rec_unit, rec=i) init(i)
  end do

  inquire(unit=rec_unit, opened=op, access=acc, form=frm, sequential=seqq, direct=dir, name=fname)
  k = index(fname, '/', back=.true.)
  write(*,'(a,l1,4(1x,a))') 'opened=', op, trim(acc), trim(frm), trim(seqq), trim(dir)
  write(*,'(2a)') 'name ends: ', trim(fname(k+1:))
  inquire(file=dfile, number=n, named=ex)
  write(*,'(a,l1,a,l1)') 'unit matches: ', n == rec_unit, '  named: ', ex

  open(log_unit, file=lfile, form='unformatted', access='sequential', status='replace')
  ! transactions: account index, amount
  do
    read(*, *, iostat=ios) who, amt
    if (ios /= 0) exit
    read(rec_unit, rec=who, iostat=ios) a
    if (ios /= 0) then
      write(*,'(a,i0)') 'no record ', who
      cycle
    end if
    call post(a, amt, ok)
    if (ok) then
      write(rec_unit, rec=who) a
      write(log_unit) a%number, amt, a%balance
    else
      write(*,'(a,i0,a,f10.2)') 'refused for ', a%number, ': ', amt
    end if
  end do
  endfile(log_unit)
  rewind(log_unit)

  write(*,'(a)') 'log:'
  nrec = 0
  counts = 0
  do
    read(log_unit, iostat=ios) k, amt, total
    if (ios < 0) exit
    if (ios > 0) stop 'log read error'
    nrec = nrec + 1
    counts(merge(1, 0, amt > 0)) = counts(merge(1, 0, amt > 0)) + 1
    write(*,'(2x,i4,f10.2,f12.2)') k, amt, total
  end do
  write(*,'(a,i0,a,i0,a,i0)') 'entries ', nrec, ' deposits ', counts(1), ' withdrawals ', counts(0)
  ! step back over the last two entries and reread them
  backspace(log_unit)
  backspace(log_unit)
  read(log_unit) k, amt, total
  write(*,'(a,i4,f10.2)') 'second last: ', k, amt
  close(log_unit, status='delete')
  inquire(file=lfile, exist=ex)
  write(*,'(a,l1)') 'log exists after delete: ', ex

  write(*,'(a)') 'accounts:'
  total = 0.0_dp
  do i = 1, size(init)
    read(rec_unit, rec=i) b
    call show(b)
    total = total + b%balance
  end do
  write(*,'(a,f12.2)') 'total', total
  read(rec_unit, rec=size(init)+3, iostat=ios) b
  write(*,'(a,l1)') 'read past end fails: ', ios /= 0
  close(rec_unit, status='keep')

  open(rec_unit, file=dfile, access='direct', form='unformatted', recl=reclen, status='old', &
       action='read')
  inquire(unit=rec_unit, action=nm)
  read(rec_unit, rec=3) b
  write(*,'(2a,1x,a)') 'reopened ', trim(nm), trim(b%owner)
  close(rec_unit, status='delete')
  inquire(file=dfile, exist=ex)
  inquire(unit=rec_unit, opened=op)
  write(*,'(a,l1,a,l1)') 'records exist: ', ex, ' unit open: ', op
end program bank_files
