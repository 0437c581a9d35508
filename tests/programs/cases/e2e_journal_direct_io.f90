! A transaction journal: non-advancing reads of fields, a direct-access
! account file updated in place, an unformatted log read back with
! BACKSPACE, and INQUIRE on all of them.
module journal_mod
  implicit none
  type account
    integer :: id
    character(len=8) :: owner
    real(8) :: balance
  end type account
  integer, parameter :: acc_unit = 21, log_unit = 22
contains
  subroutine post(id, amount, ok)
    integer, intent(in) :: id
    real(8), intent(in) :: amount
    logical, intent(out) :: ok
    type(account) :: a
    integer :: ios
    read (acc_unit, rec=id, iostat=ios) a
    ok = ios == 0
    if (.not. ok) return
    if (a%balance + amount < 0.0d0) then
      ok = .false.
      return
    end if
    a%balance = a%balance + amount
    write (acc_unit, rec=id) a
    write (log_unit) id, amount, a%balance
  end subroutine post
end module journal_mod

program journal
  use journal_mod
  implicit none
  type(account) :: a
  character(len=20) :: word
  character :: cmd
  integer :: ios, n, nrec, id, i, sz, lrec, nlog
  real(8) :: amount, bal, total
  logical :: ok, there
  character(len=12) :: acc, frm

  inquire (iolength=lrec) a
  open (acc_unit, file='accounts.dat', access='direct', form='unformatted', recl=lrec, &
        status='replace')
  open (log_unit, file='journal.log', form='unformatted', status='replace')
  do i = 1, 4
    a = account(i, 'owner' // achar(iachar('0') + i), 100.0d0 * i)
    write (acc_unit, rec=i) a
  end do
  inquire (unit=acc_unit, access=acc, form=frm, nextrec=nrec)
  write (*, '(3a,1x,a,i3)') 'accounts: ', trim(acc), ' ', trim(frm), nrec

  n = 0
  do
    read (*, '(a1)', advance='no') cmd
    if (cmd == 'q') exit
    n = n + 1
    select case (cmd)
    case ('#')
      read (*, '(a)') word
      write (*, '(2a)') 'comment:', trim(word)
    case ('p')
      read (*, *) id, amount
      call post(id, amount, ok)
      write (*, '(a,i2,f9.2,a,l1)') 'post', id, amount, ' ok=', ok
    case default
      read (*, '(a)', advance='no', size=sz, iostat=ios) word
      write (*, '(3a,i0,a,l1)') 'unknown command "', cmd // word(1:sz), '" size ', sz, &
          ' eor ', ios /= 0
    end select
  end do
  write (*, '(a,i3)') 'commands', n

  endfile (log_unit)
  rewind (log_unit)
  nlog = 0
  total = 0.0d0
  do
    read (log_unit, iostat=ios) id, amount, bal
    if (ios /= 0) exit
    nlog = nlog + 1
    total = total + amount
  end do
  write (*, '(a,i3,f10.2)') 'log entries', nlog, total
  backspace (log_unit)
  backspace (log_unit)
  read (log_unit) id, amount, bal
  write (*, '(a,i3,2f10.2)') 'last entry', id, amount, bal
  do i = 4, 1, -1
    read (acc_unit, rec=i) a
    write (*, '(i2,1x,a8,f10.2)') a%id, a%owner, a%balance
  end do
  close (log_unit, status='delete')
  close (acc_unit, status='delete')
  inquire (file='journal.log', exist=there)
  write (*, '(a,l1)') 'log kept ', there
end program journal
