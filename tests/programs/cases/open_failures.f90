! OPEN failures: each OPEN that cannot connect its file gets a nonzero
! IOSTAT= at the OPEN itself, and no file appears that the program did not
! ask for (where another processor may connect unit 10 to a new default
! file at the READ, this run time makes none). Standard input is not a
! terminal: an empty FILE= is not asked for.
program open_failures
  implicit none
  integer :: ios, k
  ! A file that does not exist, with STATUS='OLD'; a READ of the unit then
  ! fails too and creates nothing.
  open (10, file='open_failures_missing.txt', status='old', iostat=ios)
  call report('OPEN STATUS=OLD of a missing file', ios)
  read (10, *, iostat=ios) k
  call report('READ of the unit after it', ios)
  call exists('fort.10')
  call exists('open_failures_missing.txt')
  ! A directory.
  open (11, file='.', status='old', iostat=ios)
  call report('OPEN of a directory', ios)
  ! An empty name, with standard input not a terminal.
  open (12, file='', iostat=ios)
  call report('OPEN with an empty FILE=', ios)
contains
  subroutine exists(name)
    character(len=*), intent(in) :: name
    logical :: there
    inquire (file=name, exist=there)
    if (there) then
      print '(2A)', name, ' exists'
    else
      print '(2A)', name, ' does not exist'
    end if
  end subroutine exists
  subroutine report(what, ios)
    character(len=*), intent(in) :: what
    integer, intent(in) :: ios
    if (ios /= 0) then
      print '(2A)', what, ': error'
    else
      print '(2A)', what, ': no error'
    end if
  end subroutine report
end program open_failures
