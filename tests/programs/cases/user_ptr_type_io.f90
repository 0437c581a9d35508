module rec_mod
  implicit none
  type date
    sequence
    integer :: y = 2000, m = 1, d = 1
  end type date
  type person
    character(len=12) :: name = 'anon'
    type(date) :: born
    real :: height = 1.5
    logical :: active = .true.
  end type person
end module rec_mod

subroutine show_seq(dd)
  implicit none
  type date
    sequence
    integer :: y = 2000, m = 1, d = 1
  end type date
  type(date), intent(in) :: dd
  write(*,'(a,i4.4,"-",i2.2,"-",i2.2)') 'seq ', dd%y, dd%m, dd%d
end subroutine show_seq

program user_ptr_type_io
  use rec_mod
  implicit none
  interface
    subroutine show_seq(dd)
      use rec_mod, only: date
      type(date), intent(in) :: dd
    end subroutine show_seq
  end interface
  type(person) :: p, q, team(3)
  type(date) :: dd
  type(person), pointer :: pp
  character(len=80) :: line
  integer :: i
  write(*,'(a12,i5,2i3,f6.2,l2)') p
  p = person('Ada', date(1815, 12, 10), 1.65, .false.)
  write(*,'(a12,i5,2i3,f6.2,l2)') p
  write(line, '(a12,i5,2i3,f6.2,l2)') p
  write(*,'(a)') trim(line)
  read(line, '(a12,i5,2i3,f6.2,l2)') q
  q%name = 'Copy'
  write(*,'(a12,i5,2i3,f6.2,l2)') q
  team(2) = p
  team(3)%born = date(1990, 6, 30)
  team(3)%name = 'Zed'
  do i = 1, 3
    write(*,'(i2,1x,a12,i5,2i3,f6.2,l2)') i, team(i)
  end do
  write(*,'(3(a4,1x))') team%name
  write(*,'(3i6)') team%born%y
  line = '1969 7 20'
  read(line, *) dd
  call show_seq(dd)
  call show_seq(team(3)%born)
  allocate(pp)
  write(*,'(a12,i5,2i3,f6.2,l2)') pp
  pp = team(2)
  pp%born%d = pp%born%d + 1
  write(*,'(a12,i5,2i3,f6.2,l2)') pp
  line = "'Bob' 1970 3 4 1.80 T"
  read(line, *) pp
  write(*,'(a12,i5,2i3,f6.2,l2)') pp
  deallocate(pp)
  print *, dd
  print *, team(3)%born, team(1)%active
end program user_ptr_type_io
