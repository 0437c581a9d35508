module roster_mod
  implicit none
  type person
    character(len=12) :: name
    integer :: age
    real :: score(3)
  end type person
  type team
    character(len=8) :: label
    type(person) :: members(4)
    integer :: size = 0
  end type team
contains
  elemental function initials(p) result(s)
    type(person), intent(in) :: p
    character(len=2) :: s
    s = p%name(1:1) // '.'
  end function initials
  elemental function upcase(s) result(u)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: u
    integer :: i
    u = s
    do i = 1, len(s)
      if (s(i:i) >= 'a' .and. s(i:i) <= 'z') u(i:i) = achar(iachar(s(i:i)) - 32)
    end do
  end function upcase
end module roster_mod

program roster
  use roster_mod
  implicit none
  type(team) :: teams(2)
  type(person) :: all(8), tmp
  integer :: i, j, k, u, ios
  character(len=80) :: line
  character(len=12) :: names(8)
  real :: avg(8)
  namelist /cfg/ teams

  teams(1)%label = 'red'
  teams(2)%label = 'blue'
  do i = 1, 2
    teams(i)%size = 4
    do j = 1, 4
      k = (i - 1) * 4 + j
      write(teams(i)%members(j)%name, '(a,i0)') merge('ann', 'bob', mod(k,2) == 1), k
      teams(i)%members(j)%age = 20 + 3 * k
      teams(i)%members(j)%score = (/ real(k), real(10 - k), real(k*k) / 4.0 /)
    end do
  end do
  ! formatted output of whole derived-type arrays and component sections
  write(*,'(a8,4(1x,a10,i3,3f6.2),i3)') teams(1)
  write(*,'(8(a6))') (teams(i)%members%name, i = 1, 2)
  write(*,'(4i4)') teams%members(2)%age, teams(2)%members(3:4)%age
  write(*,'(6f7.2)') teams(1)%members(1:2)%score(2), teams(2)%members%score(3)
  write(*,'(8a3)') initials(teams(1)%members), initials(teams(2)%members)
  write(*,'(4(a,1x))') upcase(teams(2)%members%name)
  write(*,'(2(a,"|"))') upcase(teams%label)

  ! unformatted scratch round trip of the structures
  open(newunit_dummy(), status='scratch', form='unformatted', iostat=ios)
  u = 31
  open(u, status='scratch', form='unformatted')
  write(u) teams
  write(u) (teams(i)%members(4), i = 2, 1, -1)
  rewind(u)
  teams(1)%members%age = 0
  read(u) teams
  read(u) all(1:2)
  close(u)
  write(*,'(2(a10,i3))') (all(i)%name, all(i)%age, i = 1, 2)
  write(*,'(a,i0)') 'ages back: ', sum(teams(1)%members%age)

  ! internal file I/O of components, read back with list-directed input
  write(line, '(4(a,1x,i0,1x))') (trim(teams(1)%members(j)%name), teams(1)%members(j)%age, j = 1, 4)
  write(*,'(a)') trim(line)
  read(line, *) (all(j)%name, all(j)%age, j = 1, 4)
  write(*,'(4(a5,i3))') (all(j)%name, all(j)%age, j = 1, 4)

  ! sort everyone by mean score with a derived-type swap
  all(1:4) = teams(1)%members
  all(5:8) = teams(2)%members
  do i = 1, 8
    avg(i) = sum(all(i)%score) / 3.0
  end do
  do i = 2, 8
    do j = i, 2, -1
      if (sum(all(j)%score) >= sum(all(j-1)%score)) exit
      tmp = all(j); all(j) = all(j-1); all(j-1) = tmp
    end do
  end do
  names = all%name
  write(*,'(8(a,1x))') (trim(names(i)), i = 1, 8)
  write(*,'(8f7.3)') (sum(all(i)%score)/3.0, i = 1, 8)
  write(*,'(a,f7.3,a,a)') 'max avg ', maxval(avg), ' for ', &
       trim(teams((maxloc(avg,1)-1)/4+1)%members(mod(maxloc(avg,1)-1,4)+1)%name)
  write(*, nml=cfg)
contains
  integer function newunit_dummy()
    newunit_dummy = 32
  end function newunit_dummy
end program roster
