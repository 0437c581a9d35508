! Derived-type records through formatted I/O: whole structures as items,
! arrays of structures with implied DOs, nested types, internal files
! written and read back, list-directed output of structures.
module staff_records
  implicit none
  type date
    integer :: y, m, d
  end type date
  type employee
    character(len=10) :: name
    integer :: id
    type(date) :: hired
    real :: salary
    logical :: manager
  end type employee
  character(len=*), parameter :: efmt = '(a10,1x,i5,1x,i4.4,"-",i2.2,"-",i2.2,f10.2,1x,l1)'
  character(len=*), parameter :: infmt = '(a10,1x,i5,1x,i4,1x,i2,1x,i2,f10.2,1x,l1)'
end module staff_records

program record_io
  use staff_records
  implicit none
  type(employee) :: staff(5), back(5), one
  type(date) :: dates(3)
  character(len=60) :: lines(5)
  character(len=200) :: buf
  integer :: i, ios
  real :: raise(5)

  staff(1) = employee('Ada', 101, date(1985, 12, 10), 5200.0, .true.)
  staff(2) = employee('Grace', 102, date(1990, 3, 1), 4875.5, .false.)
  staff(3) = employee('Alan', 203, date(2001, 7, 23), 3999.99, .false.)
  staff(4) = employee('Edsger', 204, date(1977, 1, 31), 6100.0, .true.)
  staff(5) = employee('Barbara', 305, date(2010, 11, 5), 4200.25, .false.)

  write (*, '(a)') 'formatted records:'
  do i = 1, 5
    write (*, efmt) staff(i)
  end do

  ! to an internal file and back
  do i = 1, 5
    write (lines(i), efmt) staff(i)
  end do
  do i = 1, 5
    read (lines(i), infmt, iostat=ios) back(i)
    if (ios /= 0) write (*, '(a,i0)') 'read error ', ios
  end do
  write (*, '(a,l2)') 'ids equal   ', all(back%id == staff%id)
  write (*, '(a,l2)') 'names equal ', all(back%name == staff%name)
  write (*, '(a,l2)') 'years equal ', all(back%hired%y == staff%hired%y)
  write (*, '(a,l2)') 'mgr equal   ', all(back%manager .eqv. staff%manager)
  write (*, '(a,5f9.2)') 'salaries', back%salary

  ! a structure array in one item list with an implied DO of components
  write (*, '(5(a7,i4))') (trim(staff(i)%name), staff(i)%hired%m, i = 1, 5)
  dates = staff(2:4)%hired
  write (*, '(3(i5,2i3))') dates
  write (*, '(a)') 'list-directed dates:'
  write (*, *) dates(1)%m, dates(3)%d
  write (*, *) staff(3)%name, staff(3)%manager

  ! raises as a second array, written beside the records
  raise = merge(0.25, 0.125, staff%manager)
  staff%salary = staff%salary * (1.0 + raise)
  do i = 1, 5
    write (*, '(a10,f6.1,"%",f10.2)') staff(i)%name, 100.0 * raise(i), staff(i)%salary
  end do

  ! one long internal record holding all five ids and years
  write (buf, '(5(i4,1x,i4,";"))') (staff(i)%id, staff(i)%hired%y, i = 1, 5)
  write (*, '(a)') trim(buf)
  read (buf, '(5(i4,1x,i4,1x))') (back(i)%id, back(i)%hired%y, i = 5, 1, -1)
  write (*, '(5i5)') back%id
  write (*, '(5i5)') back%hired%y

  ! reading a record with a short line (blank padding) into one structure
  buf = 'Zed       ,  999'
  read (buf, '(a10,1x,i5)') one%name, one%id
  one%hired = date(2024, 2, 29)
  one%salary = 0.0
  one%manager = .false.
  write (*, efmt) one
  write (*, '(a,i0)') 'name length ', len_trim(one%name)
end program record_io
